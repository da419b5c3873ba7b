#include "platform/core/engine.h"
#include "platform/core/log.h"

int main(int, char**) {
    zw::Engine engine;
    engine.loadScene("ZW_StartMenu");
    for (int i = 0; i < 60; ++i) engine.step(1.0f / 60);
    return 0;
}
