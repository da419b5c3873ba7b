/*
 * Reads picture files into SDL surfaces and writes surfaces out as PNG. On a desktop the first
 * bytes of a file decide its path: a PNG goes to libpng, anything else to SDL2_image, which is
 * loaded at run time when first needed, so a program that meets only PNGs runs without it. In the
 * web build loading always fails and saving goes through IMG_SavePNG. Failures return null or
 * false with the reason in `why`.
 */
#include "platform/sdl/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <png.h>

#include <type_traits>
#endif

namespace zw {

#if defined(__EMSCRIPTEN__)

// The browser decodes pictures itself (image_decode.h); of SDL2_image the web build has only
// what writes a PNG.
SDL_Surface* loadImageFile(const std::string&, std::string& why) {
    why = "pictures are decoded by the browser";
    return nullptr;
}

bool savePngFile(SDL_Surface* surface, const std::string& file, std::string& why) {
    if (IMG_SavePNG(surface, file.c_str()) == 0) return true;
    why = IMG_GetError();
    return false;
}

#else

namespace {

// Goes by content, not by file name. A file that cannot be opened or has fewer than 8 bytes counts
// as no PNG, so loadImageFile hands it to SDL2_image and reports that library's error.
bool isPngFile(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    unsigned char head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == sizeof head && png_sig_cmp(head, 0, sizeof head) == 0;
}

// Every PNG as 8-bit RGBA, as SDL2_image gives it to a texture.
SDL_Surface* loadPng(const std::string& file, std::string& why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        why = image.message;
        return nullptr;
    }
    // Set after the header is read, this asks libpng to convert whatever the file holds, such as
    // palette or grey pixels, to four bytes each.
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        why = SDL_GetError();
        // A successful begin leaves libpng holding the open file, so giving up before the finish
        // must release it.
        png_image_free(&image);
        return nullptr;
    }
    // Rows are written straight into the surface. The pitch in bytes serves as libpng's row stride
    // because each channel is one byte.
    if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        why = image.message;
        png_image_free(&image);
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// SDL2_image, for the pictures that are no PNG.
struct ImageLibrary {
    decltype(&IMG_Load) load = nullptr;
    std::string why;

    static const ImageLibrary& get() {
        // Runs once, at the first picture that is no PNG. The outcome is kept for the whole run, a
        // failure too, so a missing library is not looked for again; the handle is never closed,
        // which keeps `load` valid.
        static const ImageLibrary* loaded = [] {
            auto* l = new ImageLibrary;
            // The runtime library of the headers we build against.
            const char* name = "libSDL2_image-2.0.so.0";
            void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                // dlerror may return null, which must not be added to a string.
                const char* e = dlerror();
                l->why = std::string("cannot load ") + name + (e ? std::string(": ") + e : std::string());
                return l;
            }
            l->load = reinterpret_cast<decltype(&IMG_Load)>(dlsym(handle, "IMG_Load"));
            if (!l->load) l->why = std::string(name) + " has no IMG_Load";
            return l;
        }();
        return *loaded;
    }
};

}  // namespace

SDL_Surface* loadImageFile(const std::string& file, std::string& why) {
    if (isPngFile(file)) return loadPng(file, why);
    const ImageLibrary& images = ImageLibrary::get();
    if (!images.load) {
        why = images.why;
        return nullptr;
    }
    SDL_Surface* s = images.load(file.c_str());
    if (!s) why = SDL_GetError();  // SDL2_image reports through SDL's error
    return s;
}

bool savePngFile(SDL_Surface* surface, const std::string& file, std::string& why) {
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, which is the layout
    // PNG_FORMAT_RGBA declares below; other layouts are refused, not converted.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        why = "not an RGBA surface";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface->w);
    image.height = png_uint_32(surface->h);
    image.format = PNG_FORMAT_RGBA;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int ok = png_image_write_to_file(&image, file.c_str(), 0, surface->pixels, surface->pitch, nullptr);
    // Unlocked before the result is looked at, so a failed write does not leave the surface
    // locked.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!ok) why = image.message;
    png_image_free(&image);
    return ok != 0;
}

#endif

}  // namespace zw
