// The bare idle loop that a still screen is measured against: SDL2 only, a window with a
// vsync renderer, and every frame events polled, the screen cleared and presented, then a
// 16 ms delay. Runs for the given number of seconds (until closed when none is given).
//
//   bare_idle_loop [SECONDS]
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r) return 1;
    const Uint64 start = SDL_GetTicks64();
    bool open = true;
    while (open && (seconds <= 0 || double(SDL_GetTicks64() - start) < seconds * 1000)) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        SDL_SetRenderDrawColor(r, 26, 26, 30, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
