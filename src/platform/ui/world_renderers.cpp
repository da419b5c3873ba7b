/*
 * Registers the world-space sprite and text components under their type names and lists their
 * fields by name, each tied to the member that holds it; the drawing itself is done elsewhere,
 * from those members.
 */
#include "platform/ui/world_renderers.h"

namespace zw {

static const Registration<SpriteRenderer> regSprite{"SpriteRenderer"};
static const Registration<TextMesh> regTextMesh{"TextMesh"};

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& b) {
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void TextMesh::describe(TypeBuilder<TextMesh>& b) {
    b.field("text", &TextMesh::text)
        .field("fontSize", &TextMesh::fontSize)
        .field("color", &TextMesh::color)
        .field("alignment", &TextMesh::alignment);
}

}  // namespace zw
