#pragma once
// A reference to a scene object counts as empty once that object has been destroyed.
#include "platform/core/object.h"

inline bool alive(const zw::GameObject* o) { return o && !o->destroyed(); }
