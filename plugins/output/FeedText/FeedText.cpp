/*
 * Takes each incoming value through editText, cuts it to the binding's size, and stores it in the
 * binding to the Text plug-in's "text" parameter. That binding is passed to the current
 * container's geometry, which is rebuilt if RebuildNow is set, and then the scene is redrawn. The
 * binding is made on first use, pointed at its parameter again on each init, and dropped on
 * cleanup. kShowRules derive each trim row's visibility from TrimOptions and its sub-switches. An
 * 'RBLD' dispatcher message sets RebuildNow, which the next value reads.
 */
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

// The only dispatcher code this plug-in acts on; it carries the new RebuildNow value.
constexpr std::uint64_t kRebuildCode = kestra::frame::code('R', 'B', 'L', 'D');

}  // namespace

const char* FeedText::getPluginInfoText() {
    return "1. The Trim Options will be applied in a sequence according to the order\n"
           "   in the plugin GUI.\n"
           "2. Currently the Choose Characters option support just one range.\n"
           "3. The first entry as the first character is 1 and not 0.\n"
           "4. The plugin Prefix and Suffix will be added to the trimmed result. \n";
}

FeedText::FeedText() = default;
FeedText::~FeedText() = default;

// clang-format off
const FeedText::ShowRule FeedText::kShowRules[13] = {
    {Id::Empty, [](const FeedTextParams& p) {
         // The Empty row is shown only while trimming is on and at least one of the three filters
         // is on.
         return p.TrimOptions != 0 && (p.RemoveUntil != 0 || p.RemoveFrom != 0 || p.ChooseEntry != 0); }},
    {Id::RemoveUntil, [](const FeedTextParams& p) { return p.TrimOptions != 0; }},
    {Id::Until, [](const FeedTextParams& p) { return p.TrimOptions != 0 && p.RemoveUntil != 0; }},
    {Id::RemoveFrom, [](const FeedTextParams& p) { return p.TrimOptions != 0; }},
    {Id::From, [](const FeedTextParams& p) { return p.TrimOptions != 0 && p.RemoveFrom != 0; }},
    {Id::ChooseEntry, [](const FeedTextParams& p) { return p.TrimOptions != 0; }},
    {Id::Delimiter, [](const FeedTextParams& p) { return p.TrimOptions != 0 && p.ChooseEntry != 0; }},
    {Id::Number, [](const FeedTextParams& p) { return p.TrimOptions != 0 && p.ChooseEntry != 0; }},
    {Id::ChooseBytes, [](const FeedTextParams& p) { return p.TrimOptions != 0; }},
    {Id::Range, [](const FeedTextParams& p) { return p.TrimOptions != 0 && p.ChooseBytes != 0; }},
    {Id::ChooseLines, [](const FeedTextParams& p) { return p.TrimOptions != 0; }},
    {Id::LinesRange, [](const FeedTextParams& p) { return p.TrimOptions != 0 && p.ChooseLines != 0; }},
    {Id::UseUnicodeConv, [](const FeedTextParams& p) { return p.ConvertCase != 0; }},
};
// clang-format on

feedtext::TextEdits FeedText::editsOf(const FeedTextParams& p) {
    feedtext::TextEdits e;
    e.prefix = p.Prefix;
    e.suffix = p.Suffix;
    e.trim = p.TrimOptions != 0;
    e.trimOptions = fontis::trimOptionsFrom(p);
    e.replaceEOL = p.ReplaceEOL != 0;
    e.replaceQuotation = p.ReplaceQuotation != 0;
    e.convertCase = p.ConvertCase;
    e.useUnicode = p.UseUnicodeConv != 0;
    return e;
}

// A function-local static, built on the first call and shared by every instance. Texts returned by
// editText and fitText point into it, so they stay valid only until the next edit.
feedtext::TextWorkspace& FeedText::workspace() {
    static feedtext::TextWorkspace work;
    return work;
}

PLUGIN_PARAMETER& FeedText::binding() {
    // Made on first use, so a value that arrives before onFunctionInit still finds a binding.
    if (!m_binding) m_binding = std::make_unique<PLUGIN_PARAMETER>(kTextPlugin, kTextParameter);
    return *m_binding;
}

void FeedText::onFunctionInit() {
    binding().set_plugin_parameter(kTextPlugin, kTextParameter);
    // Refreshes on init only the first time, or whenever the host asks for refresh-always.
    // Clearing the flag makes later inits skip the refresh.
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

// Clearing the binding frees its names and its text buffer.
void FeedText::onCleanup() { m_binding.reset(); }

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
    // `text` is either `value` itself or a pointer into the shared workspace.
    const char* text = feedtext::editText(value, editsOf(*p), work, feedtext::libraryCaseMap());

    PLUGIN_PARAMETER& b = binding();
    // The binding copies at most its size: cut on a character boundary first.
    if (b.valid() && b.get_size() > 0) {
        // fitText returns `text` unchanged when it fits; otherwise it cuts a copy in the
        // workspace, so the copy into the binding never splits a multi-byte character.
        text = feedtext::fitText(text, static_cast<std::size_t>(b.get_size()), work);
    }
    b = text;
    GEOMETRY geometry;
    container.get_geometry(geometry);
    geometry.set_params(b);
    // With RebuildNow at 0, only the geometry's parameters change. The 'RBLD' message switches
    // this on or off.
    if (p->RebuildNow != 0) {
        geometry.rebuild();
    }
    _api__scene_redraw();
}

void FeedText::onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& /*reply*/) {
    if (code == kRebuildCode) {
        if (FeedTextParams* p = params()) {
            // The 64-bit message data is narrowed to the 32-bit parameter.
            p->RebuildNow = static_cast<std::int32_t>(data);
        }
    }
}

KESTRA_HANDLER_PLUGIN(FeedText)
