/*
 * Screenshots go through the shared PNG writer with this backend's own canvas, and web addresses
 * are only noted.
 */
#include "platform/headless/headless_backend.h"

#include "platform/core/log.h"
#include "platform/sdl/screenshot.h"

namespace zw {

HeadlessBackend::HeadlessBackend(float frameTime) : frameTime_(frameTime) {}
// Defined here because destroying the unique_ptr needs the complete SoftwareCanvas, which the
// header only declares.
HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::saveScreenshot(Engine& engine, const std::string& file) {
    return saveScreenPng(canvas_, engine, file);
}

bool HeadlessBackend::openURL(const std::string& url) {
    opened_.push_back(url);
    logInfo("Headless: not opening the web address " + url);
    return true;
}

}  // namespace zw
