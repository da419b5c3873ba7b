// The pointer, the layout and the renderer find widgets by their declared type (declaredAs), not
// by a cast of every component: every registered component type declares each of the engine's
// widget kinds that its C++ type is.
#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

using namespace zw;

namespace {

template <class Kind>
void expectDeclaredAsItIs(const TypeInfo& t, Component& c) {
    EXPECT_EQ(t.isA(typeOf<Kind>()), dynamic_cast<Kind*>(&c) != nullptr) << t.name << " as " << typeOf<Kind>().name;
}

TEST(DeclaredTypes, EveryRegisteredComponentDeclaresTheWidgetKindsItIs) {
    Engine engine;
    int checked = 0;
    for (const TypeInfo* t : allComponentTypes()) {
        if (!t->create) continue;
        std::unique_ptr<Component> c = t->create();
        expectDeclaredAsItIs<Graphic>(*t, *c);
        expectDeclaredAsItIs<Image>(*t, *c);
        expectDeclaredAsItIs<Text>(*t, *c);
        expectDeclaredAsItIs<Selectable>(*t, *c);
        expectDeclaredAsItIs<Button>(*t, *c);
        expectDeclaredAsItIs<Slider>(*t, *c);
        expectDeclaredAsItIs<ScrollRect>(*t, *c);
        expectDeclaredAsItIs<GridLayoutGroup>(*t, *c);
        expectDeclaredAsItIs<SpriteRenderer>(*t, *c);
        expectDeclaredAsItIs<TextMesh>(*t, *c);
        ++checked;
    }
    EXPECT_GT(checked, 40);  // the game's own types are linked in, not only the engine's
}

}  // namespace
