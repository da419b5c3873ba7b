#pragma once
// Small helpers for the quiz's screen texts: a text widget on an object or on a child below it.
#include <string>

#include "platform/core/object.h"
#include "platform/ui/widgets.h"

namespace Owlery {

inline zw::Text* textOf(zw::GameObject* o) { return o ? o->getComponent<zw::Text>() : nullptr; }

inline void setText(zw::GameObject* o, const std::string& text) {
    if (auto* t = textOf(o)) t->text = text;
}

// Sets the text of the child at `path` below `o`, if there is one.
inline void setChildText(zw::GameObject* o, const char* path, const std::string& text) {
    if (o) setText(o->find(path), text);
}

inline void appendChildText(zw::GameObject* o, const char* path, const std::string& text) {
    if (!o) return;
    if (auto* t = textOf(o->find(path))) t->text += text;
}

inline void setImageColor(zw::GameObject* o, zw::Color c) {
    if (auto* image = o ? o->getComponent<zw::Image>() : nullptr) image->color = c;
}

}  // namespace Owlery
