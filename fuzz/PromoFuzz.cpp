// libFuzzer targets for the promotion configuration service's answer, which comes from the network:
// built as envelope_fuzz (the JSON envelope, AdsQz::getRMD) and promo_xml_fuzz (the configuration
// XML, AdsQz::ParseWeaponsXml). Nothing here may crash, leak, hang or trip a sanitizer, and what a
// parse applies must stay within what the document holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/services/AdsQz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
#if defined(PROMO_FUZZ_ENVELOPE)
    const RMD r = AdsQz::getRMD(text);
    if (!AdsQz::rmd || AdsQz::rmd->rc != r.rc) std::abort();
    // A failure before rc leaves it at -1; rc set means the body named it.
    if (r.rc != -1 && text.find("rc") == std::string::npos) std::abort();
#else
    AdsQz::ParseWeaponsXml(text);
    // Entries are one per package.
    const auto& list = AdsQz::gameQzManager.gameQzS;
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i].package == list[j].package) std::abort();
#endif
    // Every run starts from a new process's state, as the game's tests do.
    engine::StaticReset::RunAll();
    return 0;
}
