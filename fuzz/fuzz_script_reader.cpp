// Script texts from files and downloads: any bytes, cut into commands and options by
// the reader (never past the text, every result within 255 characters), each option
// then stored and read back through the variable store's element names.
#include "script/CPScriptReader.h"
#include "script/CPScriptRunner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    CPHandleStream stream(true, true);
    if (size) stream.WriteData(data, int32_t(size));
    stream.SetMarker(0, kCPFromStart);
    CPHandleStream log(true, true);
    CPFileContainer none;
    CPSimpleScriptRunner runner(nullptr, none);
    runner.SetVar(0, reinterpret_cast<const unsigned char*>("\1I"), reinterpret_cast<const unsigned char*>("\0012"));
    CPSimpleScriptReader reader(&runner, &stream);
    reader.SetLogStream(&log);
    unsigned char command[256], name[256], raw[256], value[256], back[256];
    while (stream.GetMarker() < stream.GetLength()) {
        const int32_t before = stream.GetMarker();
        bool more = false;
        reader.ReadCommand(command, &more);
        if (reader.GetLastMarker() != before) __builtin_trap();
        while (more) {
            reader.ReadOption(name, raw, value, &more);
            runner.SetVar(1, name, value);
            runner.GetVar(raw, nullptr, back);
            runner.EvaluateVar(raw, back);
            runner.EvaluateStringVars(value, '<', '>');
        }
        if (stream.GetMarker() <= before || stream.GetMarker() > stream.GetLength()) __builtin_trap();
    }
    runner.DoReturn(1);
    return 0;
}
