#include "authoring/workbook_library.h"

#include <dlfcn.h>

namespace authoring {

namespace {

// The runtime libraries of the headers we build against (the development packages' .so files
// are only link-time names).
const char* const kZipName = "libminizip.so.1";
const char* const kXlsxName = "libxlsxwriter.so.4";

// Opens `name` and binds each slot to its symbol; false with `why` in words when either fails.
// The handle stays open for the rest of the run.
class Binder {
public:
    Binder(const char* name, std::string& why) : name_(name), why_(why) {
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* e = dlerror();
            // In words first; the loader's own text after it says which file and what is wrong.
            why_ = std::string("無法載入 ") + name + "（沒有安裝，或是壞掉了" + (e ? std::string("：") + e : "") + "）";
        }
    }
    template <class Slot>
    void operator()(Slot& slot, const char* symbol) {
        if (!handle_ || !why_.empty()) return;
        slot = reinterpret_cast<Slot>(dlsym(handle_, symbol));
        if (!slot) why_ = std::string(name_) + " 裡沒有 " + symbol + "（版本不合）";
    }
    bool complete() const { return handle_ && why_.empty(); }

private:
    const char* name_;
    std::string& why_;
    void* handle_ = nullptr;
};

template <class Api>
struct Loaded {
    Api api{};
    const Api* library = nullptr;
    std::string why;
};

}  // namespace

const ZipLibrary* ZipLibrary::get(std::string& why) {
    static Loaded<ZipLibrary>* loaded = [] {
        auto* l = new Loaded<ZipLibrary>;
        Binder bind(kZipName, l->why);
        bind(l->api.open64, "unzOpen64");
        bind(l->api.close, "unzClose");
        bind(l->api.locateFile, "unzLocateFile");
        bind(l->api.openCurrentFile, "unzOpenCurrentFile");
        bind(l->api.readCurrentFile, "unzReadCurrentFile");
        bind(l->api.closeCurrentFile, "unzCloseCurrentFile");
        if (bind.complete()) l->library = &l->api;
        return l;
    }();
    why = loaded->why;
    return loaded->library;
}

const XlsxLibrary* XlsxLibrary::get(std::string& why) {
    static Loaded<XlsxLibrary>* loaded = [] {
        auto* l = new Loaded<XlsxLibrary>;
        Binder bind(kXlsxName, l->why);
        bind(l->api.workbookNew, "workbook_new");
        bind(l->api.addWorksheet, "workbook_add_worksheet");
        bind(l->api.addFormat, "workbook_add_format");
        bind(l->api.workbookClose, "workbook_close");
        bind(l->api.setNumFormat, "format_set_num_format");
        bind(l->api.setBold, "format_set_bold");
        bind(l->api.setColumn, "worksheet_set_column");
        bind(l->api.freezePanes, "worksheet_freeze_panes");
        bind(l->api.writeString, "worksheet_write_string");
        bind(l->api.strerror, "lxw_strerror");
        if (bind.complete()) l->library = &l->api;
        return l;
    }();
    why = loaded->why;
    return loaded->library;
}

}  // namespace authoring
