#include "FeedText.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/Utf16Text.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/plugin_parameter.h"

using feedtext::FeedTextParams;

namespace {

// The text geometry's plug-in and parameter the value is shown in.
constexpr const char* kTextPlugin = "Text";
constexpr const char* kTextParameter = "text";

constexpr std::uint64_t kRebuildCode = kestra::frame::code('R', 'B', 'L', 'D');

// Parameters shown or hidden by onGuiStatus, in the order they are sent.
constexpr const char* kSwitchedParameters[] = {"Empty",       "RemoveUntil", "Until",         "RemoveFrom",  "From",
                                               "ChooseEntry", "Delimiter",   "Number",        "ChooseBytes", "Range",
                                               "ChooseLines", "LinesRange",  "UseUnicodeConv"};

// Copies a text into one of this instance's host-owned parameter texts, at
// most `max` bytes, ending on a character boundary.
void copyParameterText(char* dest, const char* src, int max) {
    if (dest == nullptr || dest == src) {
        return;
    }
    const std::string_view text = src == nullptr ? std::string_view() : std::string_view(src);
    const std::size_t n = fontis::utf8Fit(text, static_cast<std::size_t>(max));
    std::memmove(dest, text.data(), n);
    dest[n] = '\0';
}

}  // namespace

const char* FeedText::getPluginInfoText() {
    return "1. The Trim Options will be applied in a sequence according to the order\n"
           "   in the plugin GUI.\n"
           "2. Currently the Choose Characters option support just one range.\n"
           "3. The first entry as the first character is 1 and not 0.\n"
           "4. The plugin Prefix and Suffix will be added to the trimmed result. \n";
}

void FeedText::onInit() {
    static const char* const caseEntries[] = {"None", "Lower", "  Upper  ", "Word", "Sentence", nullptr};
    using namespace feedtext;
    evRegisterParameterString("Prefix", "Prefix", "", 50, kAffixMax, nullptr);
    evRegisterParameterString("Suffix", "Suffix", "", 50, kAffixMax, nullptr);
    evRegisterParameterInt("RebuildNow", "Rebuild Now", 0, 0, 1);
    evRegisterParameterBool("TrimOptions", "Trim Options", 0);
    evRegisterParameterBool("Empty", "    No Delimiter -> Empty String", 0);
    evRegisterParameterBool("RemoveUntil", "    Remove Prefix Until (including)", 0);
    evRegisterParameterString("Until", "        Sub String", "[", kMarkerMax, kMarkerMax, nullptr);
    evRegisterParameterBool("RemoveFrom", "    Remove Suffix From (including)", 0);
    evRegisterParameterString("From", "        Sub String", "]", kMarkerMax, kMarkerMax, nullptr);
    evRegisterParameterBool("ChooseEntry", "    Choose an Entry", 0);
    evRegisterParameterString("Delimiter", "        Delimiter", "::", kMarkerMax, kMarkerMax, nullptr);
    evRegisterParameterInt("Number", "        Number", 1, -999, 999);
    evRegisterParameterBool("ChooseBytes", "    Choose Characters", 0);
    evRegisterParameterString("Range", "        Range", "1-5", kRangeMax, kRangeMax, nullptr);
    evRegisterParameterBool("ChooseLines", "    Choose Lines", 0);
    evRegisterParameterString("LinesRange", "        Range", "2-3", kRangeMax, kRangeMax, nullptr);
    evRegisterParameterBool("ReplaceEOL", "Replace back slash n by EOL", 0);
    evRegisterParameterBool("ReplaceQuotation", "Replace back slash Quotation by Quotation", 0);
    evRegisterParameterRadio("ConvertCase", "Convert Case", 0, caseEntries);
    evRegisterParameterBool("UseUnicodeConv", "    Use Unicode for Conversion", 0);
    evRegisterUserData32(kUserDataSize);
}

feedtext::TextEdits FeedText::editsOf(const FeedTextParams& p) {
    feedtext::TextEdits e;
    e.prefix = p.Prefix;
    e.suffix = p.Suffix;
    e.trim = p.TrimOptions != 0;
    e.trimOptions.Empty = p.Empty != 0;
    e.trimOptions.RemoveUntil = p.RemoveUntil != 0;
    e.trimOptions.Until = p.Until;
    e.trimOptions.RemoveFrom = p.RemoveFrom != 0;
    e.trimOptions.From = p.From;
    e.trimOptions.ChooseEntry = p.ChooseEntry != 0;
    e.trimOptions.Delimiter = p.Delimiter;
    e.trimOptions.Number = p.Number;
    e.trimOptions.ChooseBytes = p.ChooseBytes != 0;
    e.trimOptions.Range = p.Range;
    e.trimOptions.ChooseLines = p.ChooseLines != 0;
    e.trimOptions.LinesRange = p.LinesRange;
    e.replaceEOL = p.ReplaceEOL != 0;
    e.replaceQuotation = p.ReplaceQuotation != 0;
    e.convertCase = p.ConvertCase;
    e.useUnicode = p.UseUnicodeConv != 0;
    return e;
}

feedtext::TextWorkspace& FeedText::workspace() {
    static feedtext::TextWorkspace work;
    return work;
}

PLUGIN_PARAMETER* FeedText::binding(bool rebind) {
    FeedTextParams* p = params();
    if (p == nullptr) {
        return nullptr;
    }
    // The user data holds the address of a binding this instance owns; the
    // host zeroes it, never copies it.
    PLUGIN_PARAMETER* b = nullptr;
    std::memcpy(&b, p->UserData, sizeof b);
    if (b == nullptr) {
        b = new PLUGIN_PARAMETER(kTextPlugin, kTextParameter);
        std::memcpy(p->UserData, &b, sizeof b);
    } else if (rebind) {
        b->set_plugin_parameter(kTextPlugin, kTextParameter);
    }
    return b;
}

void FeedText::releaseBinding() {
    FeedTextParams* p = params();
    if (p == nullptr) {
        return;
    }
    PLUGIN_PARAMETER* b = nullptr;
    std::memcpy(&b, p->UserData, sizeof b);
    delete b;  // clears the binding: its names and its text buffer
    b = nullptr;
    std::memcpy(p->UserData, &b, sizeof b);
}

void FeedText::onFunctionInit() {
    binding(true);
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedText::onCleanup() { releaseBinding(); }

void FeedText::onDataChange(const char* /*name*/, const char* value) {
    FeedTextParams* p = params();
    if (p == nullptr) {
        return;
    }
    CONTAINER container(getCurrentContainer());
    if (!container.valid()) {
        return;
    }
    feedtext::TextWorkspace& work = workspace();
    const char* text = feedtext::editText(value, editsOf(*p), work, feedtext::libraryCaseMap());

    if (PLUGIN_PARAMETER* b = binding()) {
        // The binding copies at most its size: cut on a character boundary first.
        if (b->valid() && b->get_size() > 0) {
            text = feedtext::fitText(text, static_cast<std::size_t>(b->get_size()), work);
        }
        *b = text;
        GEOMETRY geometry;
        container.get_geometry(geometry);
        geometry.set_params(*b);
        if (p->RebuildNow != 0) {
            geometry.rebuild();
        }
    }
    _api__scene_redraw();
}

void FeedText::onParamChange(int /*index*/) {
    refresh();
    sync();
}

void FeedText::onSyncParams(kestraDataHandler* source) {
    // Only another FeedText's user data has this layout.
    auto* feedSource = dynamic_cast<FeedText*>(source);
    FeedTextParams* p = params();
    const FeedTextParams* other = feedSource == nullptr ? nullptr : feedSource->params();
    if (p == nullptr || other == nullptr || other == p) {
        return;
    }
    using namespace feedtext;
    copyParameterText(p->Prefix, other->Prefix, kAffixMax);
    copyParameterText(p->Suffix, other->Suffix, kAffixMax);
    p->RebuildNow = other->RebuildNow;
    p->TrimOptions = other->TrimOptions;
    p->Empty = other->Empty;
    p->RemoveUntil = other->RemoveUntil;
    copyParameterText(p->Until, other->Until, kMarkerMax);
    p->RemoveFrom = other->RemoveFrom;
    copyParameterText(p->From, other->From, kMarkerMax);
    p->ChooseEntry = other->ChooseEntry;
    copyParameterText(p->Delimiter, other->Delimiter, kMarkerMax);
    p->Number = other->Number;
    p->ChooseBytes = other->ChooseBytes;
    copyParameterText(p->Range, other->Range, kRangeMax);
    p->ChooseLines = other->ChooseLines;
    copyParameterText(p->LinesRange, other->LinesRange, kRangeMax);
    p->ReplaceEOL = other->ReplaceEOL;
    p->ReplaceQuotation = other->ReplaceQuotation;
    p->ConvertCase = other->ConvertCase;
    p->UseUnicodeConv = other->UseUnicodeConv;
    // The binding stays this instance's own.
    refresh();
}

void FeedText::onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& /*reply*/) {
    if (code == kRebuildCode) {
        if (FeedTextParams* p = params()) {
            p->RebuildNow = static_cast<std::int32_t>(data);
        }
    }
}

void FeedText::onGuiStatus() {
    const FeedTextParams* p = params();
    if (p == nullptr) {
        return;
    }
    const bool trim = p->TrimOptions != 0;
    const bool shown[] = {
        trim && (p->RemoveUntil != 0 || p->RemoveFrom != 0 || p->ChooseEntry != 0),  // Empty
        trim,                                                                        // RemoveUntil
        trim && p->RemoveUntil != 0,                                                 // Until
        trim,                                                                        // RemoveFrom
        trim && p->RemoveFrom != 0,                                                  // From
        trim,                                                                        // ChooseEntry
        trim && p->ChooseEntry != 0,                                                 // Delimiter
        trim && p->ChooseEntry != 0,                                                 // Number
        trim,                                                                        // ChooseBytes
        trim && p->ChooseBytes != 0,                                                 // Range
        trim,                                                                        // ChooseLines
        trim && p->ChooseLines != 0,                                                 // LinesRange
        p->ConvertCase != 0,                                                         // UseUnicodeConv
    };
    static_assert(std::size(shown) == std::size(kSwitchedParameters));
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        evSendGuiParameterShow(kSwitchedParameters[i], shown[i] ? 1 : 0);
    }
}

KESTRA_HANDLER_PLUGIN(FeedText)
