/*
 * Maps the words START, STOP, CONT, START_REV and CONT_REV in the field to calls on a director,
 * and ignores any other value. The director is the container's own when UseContainer is set, else
 * the one the stage finds by the Director name. A name the stage lacks goes to reportMissing,
 * which prints the container, the name and the stage's directors. It remembers up to 64 names, so
 * each of those is printed only once.
 */
#include "FeedDirector.h"

#include <cstring>

#include "fontis_shared/HandlerSupport.h"
#include "fontisbase/ShownText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/animation.h"

namespace {

// At most this many names are kept as said: a sender that writes ever new
// names cannot grow the list without end (later ones are said again).
constexpr std::size_t kMaxReported = 64;
// The directors a message lists; a stage of more ends the list with "...".
constexpr int kMaxListed = 20;

std::string quoted(const char* text) { return "\"" + fontis::consoleText(text != nullptr ? text : "", '"') + "\""; }

// The names of the stage's directors, quoted, separated by ", ".
std::string directorNames(kestra_id stage) {
    DIRECTOR d;
    d.set_id(stage);
    // level_down returning 0 means the stage has no directors; the empty result becomes "it has no
    // directors" in the message.
    if (d.level_down() == 0) return {};
    std::string names;
    int listed = 0;
    do {
        // With 25 directors, the first 20 are listed, then ", ..." is added and the loop stops.
        if (listed == kMaxListed) return names + ", ...";
        if (listed++ > 0) names += ", ";
        names += quoted(d.get_name());
    } while (d.next() != 0);
    return names;
}

}  // namespace

void FeedDirector::reportMissing(kestra_id stage, const std::string& name) {
    if (m_reported.count(name) != 0) return;
    // Once 64 names are kept, new names are not stored and so are reported on every miss.
    if (m_reported.size() < kMaxReported) m_reported.insert(name);
    const std::string names = directorNames(stage);
    _kestraprintf("FeedDirector on %s: the stage has no director %s; %s\n",
                  quoted(_api__container_get_name(getLocalContainer())).c_str(), quoted(name.c_str()).c_str(),
                  names.empty() ? "it has no directors" : ("its directors are " + names).c_str());
}

void FeedDirector::onDataChange(const char* /*name*/, const char* value) {
    const auto* p = params();
    const kestra_id container = getCurrentContainer();
    // Missing parameters, a null value or an invalid container end the call before any word is
    // read.
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(container)) return;
    enum class Word { Start, Stop, Continue, StartReverse, ContinueReverse };
    Word word{};
    if (std::strcmp(value, "START") == 0)
        word = Word::Start;
    else if (std::strcmp(value, "STOP") == 0)
        word = Word::Stop;
    else if (std::strcmp(value, "CONT") == 0)
        word = Word::Continue;
    else if (std::strcmp(value, "START_REV") == 0)
        word = Word::StartReverse;
    else if (std::strcmp(value, "CONT_REV") == 0)
        word = Word::ContinueReverse;
    else
        return;

    kestra_id director = KESTRA_NO_ID;
    // In this branch a missing director returns below without any report.
    if (p->UseContainer != 0) {
        director = _api__get_director_for_container(container);
    } else {
        const kestra_id stage = _api__stage_get_local_id();
        const char* wanted = p->Director != nullptr ? p->Director : "";
        director = _api__stage_find_director_by_name(stage, wanted);
        // A misspelt name would otherwise leave the command without a trace.
        if (!fontis::hostObjectValid(director)) reportMissing(stage, wanted);
    }
    if (!fontis::hostObjectValid(director)) return;
    switch (word) {
        case Word::Start:
            _api__director_start_animation(director);
            break;
        case Word::Stop:
            _api__director_stop_animation(director, 1);
            break;
        case Word::Continue:
            _api__director_continue_animation(director);
            break;
        case Word::StartReverse:
            _api__kestra_send_error("DIRECTOR::start_animation_rev Not implemented in KESTRA3");
            break;
        case Word::ContinueReverse:
            _api__kestra_send_error("DIRECTOR::continue_animation_rev Not implemented in KESTRA3");
            break;
    }
}

KESTRA_HANDLER_PLUGIN(FeedDirector)
