// Arbitrary text to the script compiler and, when it compiles, to the runtime with small limits. Any crash,
// sanitizer report or hang is a fault; compile and run-time errors are expected results.
#include "common/ScriptedPrompt.h"
#include "tariffscripts/TariffScriptHost.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

tarvex::tariffscripts::TariffScriptHost& host()
{
    static tarvex::ScriptedPrompt prompt;
    static tarvex::tariffscripts::TariffScriptHost instance(&prompt);
    static const bool limited = [] {
        tarvex::script::ScriptLimits limits;
        limits.maxSteps = 20000;
        limits.maxMilliseconds = 1000;
        limits.maxCells = 200000;
        limits.maxStringLength = 100000;
        limits.maxMemoryBytes = 64 * 1024 * 1024;
        limits.maxStackBytes = 512 * 1024;
        instance.setLimits(limits);
        return true;
    }();
    (void)limited;
    prompt.clearLog();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    host().RunScript(&text);
    return 0;
}
