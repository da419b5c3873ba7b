// The fair bare counterpart of the game's cold start: SDL2 and SDL2_ttf only. It opens the same
// kind of window and renderer as the game, opens one font face at one size, draws one line of
// text into one frame, presents it, says so with a line on standard output and exits, tearing
// everything down as the game does.
//
//   bare_first_frame FONT_FILE FACE_INDEX PIXEL_SIZE [TEXT]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FONT_FILE FACE_INDEX PIXEL_SIZE [TEXT]\n", argv[0]);
        return 2;
    }
    const char* text = argc > 4 ? argv[4] : "知識問答";
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFontIndex(argv[1], std::atoi(argv[3]), std::atol(argv[2]));
    if (!font) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], TTF_GetError());
        return 1;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (!t) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_SetRenderDrawColor(r, 26, 26, 30, 255);
    SDL_RenderClear(r);
    SDL_Rect dst{20, 100, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_RenderPresent(r);
    // The frame is out: the line tells the benchmark so, before the teardown.
    std::puts("frame");
    std::fflush(stdout);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
