// The browser's file picker behind zw::pickFile (platform/file_picker.h): a hidden file input on
// the page, clicked while the tap that asked for it still counts as the player's gesture. The
// picked file is read whole and handed over through two exported calls:
//   zw_opened_file_buffer(bytes, nameBytes)   room for the file and its name (UTF-8, with its
//                                             NUL), for the page to fill
//   zw_opened_file_done()                     the room is filled: the file is opened
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/browser/animation_frames.h"
#include "platform/file_picker.h"
#include "platform/input_events.h"

namespace {

// clang-format off
EM_JS(void, zw_open_file_picker, (const char* accept), {
    let input = document.getElementById("zw-file-picker");
    if (!input) {
        input = document.createElement("input");
        input.type = "file";
        input.id = "zw-file-picker";
        input.style.display = "none";
        input.addEventListener("change", async () => {
            const file = input.files && input.files[0];
            input.value = "";  // the same file can be picked again
            if (!file) return;
            const bytes = new Uint8Array(await file.arrayBuffer());
            const nameBytes = lengthBytesUTF8(file.name) + 1;
            const at = _zw_opened_file_buffer(bytes.length, nameBytes);
            HEAPU8.set(bytes, at);
            stringToUTF8(file.name, at + bytes.length, nameBytes);
            _zw_opened_file_done();
        });
        document.body.appendChild(input);
    }
    input.accept = UTF8ToString(accept);
    input.click();
});
// clang-format on

struct Picked {
    std::vector<char> bytes;
    size_t contentBytes = 0;
};
Picked& picked() {
    static Picked p;
    return p;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* zw_opened_file_buffer(int bytes, int nameBytes) {
    Picked& p = picked();
    p.contentBytes = size_t(bytes < 0 ? 0 : bytes);
    p.bytes.assign(p.contentBytes + size_t(nameBytes < 1 ? 1 : nameBytes), '\0');
    return p.bytes.data();
}

EMSCRIPTEN_KEEPALIVE void zw_opened_file_done() {
    Picked& p = picked();
    if (p.bytes.empty()) return;
    std::string contents(p.bytes.data(), p.contentBytes);
    std::string name(p.bytes.data() + p.contentBytes);
    std::vector<char>().swap(p.bytes);
    zw::applyInputEvent(zw::InputEvent::fileOpened(std::move(name), std::move(contents)));
    // Seen in a frame at once, whether or not the page is asking for frames just now.
    zw::runFrameNow();
}
}

namespace zw {

bool pickFile(const std::string& accept) {
    zw_open_file_picker(accept.c_str());
    return true;
}

}  // namespace zw
