// A scene file's bytes, read into a scene with the app's components and the demo
// content's assets: the read either succeeds or lists its faults. Never throws.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/registry.h"
#include "fuzz/fuzz_check.h"
#include "platform/content/content_folder.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/loop/engine.h"

namespace {

struct Reader {
    Reader() {
        engine.log().setSink([](const arl::LogLine&) {});
        auto types = std::make_shared<arl::ContentTypes>();
        arl::app::registerAppTypes(*types);
        folder = std::make_unique<arl::ContentFolder>(
            engine, types, std::make_shared<arl::FolderSource>(ARL_CONTENT_DIR));
    }
    arl::Engine engine;
    std::unique_ptr<arl::ContentFolder> folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Reader reader;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    arl::Scene scene(reader.engine, reader.engine.lifecycle(), "Fuzz", 0);
    arl::ContentErrors faults;
    const bool read = reader.folder->readScene("scenes/Fuzz.json", bytes, scene, faults);
    ARL_FUZZ_CHECK(read == faults.empty());
    for (const auto& fault : faults.list()) ARL_FUZZ_CHECK(arl::fuzz::isOneLine(fault.text()));
    return 0;
}
