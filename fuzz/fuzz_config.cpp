// Arbitrary bytes as a configuration envelope, as list files, as system log lines, as pool
// addresses and as a static-pool entry line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "Classes.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "ConfigText.h"
#include "DhcpPool.h"
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "ListFiles.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "SystemLog.h"

namespace {

std::string Scratch;
TConfig_Form* Form = nullptr;
TListBox* Box = nullptr;
TListView* View = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    new TApplication;
    Application->OnShowException = [](const std::string&) {};
    Scratch = FuzzScratchFolder("vantrel-fuzz-config") + "/file";
    Form = new TConfig_Form(nullptr);
    Box = new TListBox(Form);
    View = new TListView(Form);
    Form->ConfigListBox = Box;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The envelope and the text helpers, in memory.
    std::string text;
    bool matches = false;
    bool taken = false;  // an envelope deciphered, or a data line a list's parser read
    if (DecipherConfigText(bytes, text, matches) && matches) {
        taken = true;
        if (EncipherConfigText(text) != bytes.substr(0, 16 + (text.size() + 7) / 8 * 8)) std::abort();
    }
    (void)DecodeCharCodes(bytes);
    int pos = 0;
    for (char delimiter : {' ', ' ', '"', '"', ' ', '\0', ' '}) (void)NextToken(pos, bytes, delimiter);
    (void)IsValidIPAddress(bytes);
    (void)IsValidNetmask(bytes);
    (void)IPToNumber(bytes);
    (void)InDynamicPool(bytes, static_cast<int>(size) - 8, bytes.substr(size / 2));

    // Each line as a data line of every list.
    TStringList lines;
    lines.SetText(bytes.substr(0, bytes.find('\0')));
    for (int i = 0; i < lines.Count(); ++i) {
        // A log line splits into parts of itself, however odd it is.
        const SystemLogEntry entry = SplitLogLine(lines[i]);
        if (entry.Time.size() + entry.Type.size() + entry.Message.size() > lines[i].size()) std::abort();
        const bool dataLine = IsQuotedDataLine(lines[i]) || IsClientDataLine(lines[i]);
        for (auto parse : {ParseSiteSurveyLine, ParseApListLine, ParseClientInfoLine}) {
            try {
                (void)parse(lines[i]);
                taken = taken || dataLine;
            } catch (const EConvertError&) {
            }
        }
    }
    FuzzAccepted(taken);

    // The same bytes as files on disk, through the form's readers (for one input in four: the
    // line parsers above have seen every input already).
    if (size % 4 != 0) return 0;
    WriteFileBytes(Scratch, bytes);
    (void)TConfig_Form::ParseSiteSurveyFile(Box, View, Scratch);
    (void)TConfig_Form::ParseApListFile(Box, View, Scratch);
    (void)TConfig_Form::ParseClientInfoFile(Box, View, Scratch);
    (void)TConfig_Form::GetFileValue(Scratch, "ip");
    (void)Form->ReadDeviceConfigLines(Box, Scratch);
    return 0;
}
