#pragma once
// What one frame draws, recorded before anything is drawn: the renderer's calls (clear, clip,
// filled rectangles, texture copies, triangles) with their arguments, and a hash of them all.
// A window compares the hash with the one of the picture it showed last and draws nothing when
// they are equal; otherwise it submits the list to the SDL renderer.
//
// Textures are named by an id besides their pointer, so that a texture freed and another made
// at the same address do not read as the same picture.
#include <SDL_blendmode.h>
#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zw {

class DrawList {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;
    };

    void reset();
    void clear(SDL_Color c);
    // Null: no clipping.
    void setClip(const SDL_Rect* r);
    void fill(const SDL_FRect& r, SDL_Color c, SDL_BlendMode mode);
    // A texture part copied into a rectangle, tinted (colour and alpha modulation), blended.
    void copy(Texture t, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint);
    // Triangles by index, blended; a texture's own colour and alpha mods are left at white.
    void geometry(Texture t, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    std::uint64_t hash() const { return hash_; }
    bool empty() const { return commands_.empty(); }
    // Draws the list into the renderer (it does not present).
    void submit(SDL_Renderer* renderer) const;

private:
    enum class Kind : std::uint8_t { Clear, Clip, NoClip, Fill, Copy, Geometry };
    struct Command {
        Kind kind;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Color color{};
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        int first = 0, count = 0;            // Geometry: its vertices
        int firstIndex = 0, indexCount = 0;  // ... and indices
    };
    void mix(std::uint64_t v);
    void mixFloat(float f);
    void mixColor(SDL_Color c);
    void mixBlendedColor(SDL_Color c);

    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::uint64_t hash_ = 0;
};

}  // namespace zw
