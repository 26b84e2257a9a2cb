// The animation system: a stage per scene, named directors, channels that
// animate a container, and keyframes with typed values. At the start of every
// frame a running director's time moves on with the frame clock; once a
// director was started or its time set, its channels give their values
// between keyframes to what they animate whenever those values change.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "animation_state.h"
#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/scene_printer.h"
#include "parts_state.h"
#include "surface_state.h"
#include "transformation_state.h"

namespace kestra::host {

namespace {

// Runs once while this file's statics are initialised. It registers a scene-deletion hook and adds
// step_directors to the hooks run before each frame. The hook removes every director of the
// deleted scene: its channels, their keyframes, each of their ids, the channels' given and
// told_no_alpha entries, and the director's run state. It then drops the scene's stage id.
const bool hooks_installed = [] {
    state().on_scene_deleted.push_back([](Id scene) {
        AnimationState& ps = animation_state();
        for (auto d = ps.directors.begin(); d != ps.directors.end();) {
            if (d->second.scene != scene) {
                ++d;
                continue;
            }
            for (Id ch : d->second.channels) {
                for (Id kf : ps.channels[ch].keyframes) {
                    ps.keyframes.erase(kf);
                    state().drop_id(kf);
                }
                ps.channels.erase(ch);
                ps.given.erase(ch);
                ps.told_no_alpha.erase(ch);
                state().drop_id(ch);
            }
            state().drop_id(d->first);
            ps.runs.erase(d->first);
            // map::erase returns the next iterator, so the loop stays valid while removing
            // entries.
            d = ps.directors.erase(d);
        }
        auto st = ps.stages.find(scene);
        if (st != ps.stages.end()) {
            state().drop_id(st->second);
            ps.stages.erase(st);
        }
    });
    state().before_frame.push_back(step_directors);
    return true;
}();

// Type 24 is the code bool_type accepts; interpolation treats such keyframes as steps.
bool is_bool_keyframe(const KeyframeRecord& k) { return k.type == 24; }

// The channel's values at `time`: linear between the keyframes around it (a
// boolean keeps the earlier keyframe's value up to the next one), the first
// keyframe's before it and the last one's after it. False without keyframes.
bool sample(const ChannelRecord& ch, double time, float out[4]) {
    // Channel keyframe ids with no record are skipped. Example: keys (t=0, 10) and (t=2, 20) at
    // time 0.5 give from=0, to=2, f=0.25 and 12.5. At -1, after is begin, so both ends are the
    // first key and the result is 10. At 5 both are the last key, giving 20. Keys with equal
    // times: upper_bound passes all of them, so the last one in the stable order is used. When
    // from differs from to, to.time > time >= from.time, so the divisor is never 0.
    const AnimationState& as = animation_state();
    std::vector<const KeyframeRecord*> keys;
    for (Id kf : ch.keyframes)
        if (auto it = as.keyframes.find(kf); it != as.keyframes.end()) keys.push_back(&it->second);
    if (keys.empty()) return false;
    std::stable_sort(keys.begin(), keys.end(), [](const auto* a, const auto* b) { return a->time < b->time; });
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const KeyframeRecord* k) { return t < k->time; });
    const KeyframeRecord* from = after == keys.begin() ? keys.front() : *(after - 1);
    const KeyframeRecord* to = after == keys.end() ? keys.back() : *after;
    double f = 0;
    if (from != to && !is_bool_keyframe(*from) && !is_bool_keyframe(*to))
        f = (time - from->time) / (to->time - from->time);  // `to` lies after `time`, `from` not
    for (int i = 0; i < 4; ++i) out[i] = float(double(from->v[i]) + (double(to->v[i]) - double(from->v[i])) * f);
    return true;
}

// Gives the container's function of that plug-in the value (a whole number
// rounded to the nearest, a boolean on when not 0).
void apply_to_parameter(Id container, const std::string& animates, float value) {
    const size_t dot = animates.find('.');
    const Container* c = state().container(container);
    if (!c || dot == std::string::npos) return;
    const std::string plugin = animates.substr(0, dot), name = animates.substr(dot + 1);
    for (Id f : c->functions) {
        Instance* inst = state().instance(f);
        if (!inst || inst->deleted || inst->plugin != plugin || !inst->cls) continue;
        const ParamDef* p = inst->cls->find(name);
        if (!p) return;
        char text[64];
        if (p->kind == ParamKind::Float)
            std::snprintf(text, sizeof text, "%.9g", double(value));
        else if (p->kind == ParamKind::Int && std::isfinite(value) && std::fabs(value) < 2147483647.0f)
            std::snprintf(text, sizeof text, "%ld", std::lround(value));
        else if (p->kind == ParamKind::Bool)
            std::snprintf(text, sizeof text, "%d", value != 0 ? 1 : 0);
        else
            return;
        // Stores only when the text differs, through store_param_text, which clamps like the
        // editor. set_param_as_editor is the variant that also raises the change callback.
        if (param_text(*inst, *p) != text) store_param_text(*inst, *p, text, nullptr);
        return;
    }
}

// A channel on the alpha of a container that has none (neither the scene nor
// a plug-in gave it one) says so once on the console, and then keeps still.
void tell_no_alpha(const ChannelRecord& ch) {
    // told_no_alpha holds each channel that has already printed, so the message comes once per
    // channel until the scene's hook erases the entry.
    AnimationState& as = animation_state();
    if (!as.told_no_alpha.insert(ch.id).second) return;
    const auto d = as.directors.find(ch.director);
    state().print("director \"" + (d == as.directors.end() ? std::string() : d->second.name) + "\", channel \"" +
                  ch.name + "\": the container \"" + container_path(ch.container) +
                  "\" has no alpha part to animate (give it \"parts\": [ \"ALPHA\" ] or an \"alpha\" value in the "
                  "scene file)\n");
}

// Gives what the channel animates its value at `time` when that differs from
// the value it gave last: a value another changed since stays until the
// animation's value changes. An alpha made later takes the value as it comes.
void apply_channel(const ChannelRecord& ch, double time) {
    // The last values given per channel live in `given`. try_emplace makes the first sample always
    // apply. After that, a sample equal to the last one is skipped, so a value someone else set
    // stays until the animation's own value moves. An alpha channel whose container has no alpha
    // part prints its message and changes nothing. A code of 0 means a plug-in parameter.
    // Transform parts get all of t->v copied and the container noted only when the bytes differ.
    if (ch.animates.empty() || !state().container(ch.container)) return;
    const int32_t code = animated_part(ch.animates);
    AlphaPart* alpha = nullptr;
    if (code == kClassAlpha && !(alpha = find_in(surface_state().alphas, part_of(ch.container, kClassAlpha)))) {
        tell_no_alpha(ch);
        return;
    }
    std::array<float, 4> v;
    if (!sample(ch, time, v.data())) return;
    auto [given, first] = animation_state().given.try_emplace(ch.id, v);
    if (!first && given->second == v) return;
    given->second = v;
    if (code == 0) {
        apply_to_parameter(ch.container, ch.animates, v[0]);
    } else if (alpha) {
        if (alpha->value != v[0]) {
            alpha->value = v[0];
            state().changed(ch.container);
        }
    } else if (TransformPart* t = transform_of(part_of(ch.container, code), code)) {
        if (std::memcmp(t->v, v.data(), sizeof t->v) != 0) {
            std::memcpy(t->v, v.data(), sizeof t->v);
            state().changed(ch.container);
        }
    }
}

// One frame of a director: a running one moves on by the clock's step and
// stops at its end (its start backwards); then, once anything has moved it,
// its channels give their values at its time (a value changes when the time
// or a keyframe does).
void step_director(DirectorRecord& d, DirectorRun& run, int64_t step_ms) {
    // The time is computed as `from` plus the total elapsed time rather than by adding each step,
    // so per-frame rounding does not add up. Example: start 0, end 2, forward, 20 ms steps; after
    // 100 frames elapsed_ms is 2000, t = 2, and !(2 < 2) clamps t to end and stops the run.
    // run.stepped differing from d.time means the time was set from outside, so the run starts
    // again from there.
    const bool ran = d.running;
    if (d.running) {
        // Started again, turned round or set meanwhile: the run goes on from here.
        if (!run.was_running || run.reverse != d.reverse || run.stepped != d.time) {
            run.from = d.time;
            run.elapsed_ms = 0;
        }
        run.elapsed_ms += step_ms;
        const double moved = double(run.elapsed_ms) / 1000.0;
        double t = d.reverse ? run.from - moved : run.from + moved;
        // (A time that is not a number ends the run too.)
        if (!d.reverse && !(t < d.end)) {
            t = d.end;
            d.running = false;
        } else if (d.reverse && !(t > d.start)) {
            t = d.start;
            d.running = false;
        }
        d.time = t;
        run.stepped = t;
    }
    run.was_running = d.running;
    run.reverse = d.reverse;
    // A director nothing has moved yet leaves everything as the scene was made.
    if (!ran && !run.moved && d.time == d.start) return;
    run.moved = true;
    for (Id ch : d.channels)
        if (auto it = animation_state().channels.find(ch); it != animation_state().channels.end())
            apply_channel(it->second, d.time);
}

}  // namespace

int32_t animated_part(const std::string& animates) {
    static const std::pair<const char*, int32_t> kParts[] = {{"alpha", kClassAlpha},
                                                             {"position", kClassPosition},
                                                             {"rotation", kClassRotation},
                                                             {"scaling", kClassScaling},
                                                             {"center", kClassCenter}};
    for (const auto& [word, code] : kParts)
        if (animates == word) return code;
    return 0;
}

void step_directors() {
    // The first call has no earlier clock reading and steps by 0. A clock that goes back, such as
    // a pinned value set lower, gives a step of 0 instead of a negative one. Directors step in
    // ascending id order.
    AnimationState& as = animation_state();
    const int64_t now = kestraHostMonotonicMs();
    const int64_t step = as.clock_ms ? std::max<int64_t>(0, now - *as.clock_ms) : 0;
    as.clock_ms = now;
    for (auto& [id, d] : as.directors) step_director(d, as.runs[id], step);
}

// Never freed, like State::get, so the scene hook can still use it late in the process.
AnimationState& animation_state() {
    static auto* s = new AnimationState();
    return *s;
}

// Returns kNone for an unknown scene; otherwise it creates the scene's one stage id on first use
// and returns the same id after that.
Id director_stage(Id scene) {
    (void)hooks_installed;
    if (!state().scene(scene)) return kNone;
    auto it = animation_state().stages.find(scene);
    if (it != animation_state().stages.end()) return it->second;
    return animation_state().stages[scene] = state().new_id(ObjectKind::Other, kClassStage, kNone, scene);
}

}  // namespace kestra::host

using namespace kestra::host;

namespace {

// Gives the call log a printable argument for null names.
const char* safe(const char* s) { return s ? s : "(null)"; }

template <class T>
T* find(std::map<Id, T>& m, Id id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

DirectorRecord* director(Id id) { return find(animation_state().directors, id); }
KeyframeRecord* keyframe(Id id) { return find(animation_state().keyframes, id); }

Id scene_of_stage(Id stage) {
    for (const auto& [scene, st] : animation_state().stages)
        if (st == stage) return scene;
    return kNone;
}

// The container an object belongs to (itself for a container).
Id container_of(Id object) {
    // Container ids map to themselves; any other id maps to the container in its object record,
    // and an unknown id maps to kNone.
    if (state().container(object)) return object;
    const ObjectRecord* r = state().object(object);
    return r ? r->container : kNone;
}

// A linear scan of all channels; the result is in ascending channel id order because channels is a
// map.
std::vector<Id> channels_of(Id object) {
    std::vector<Id> out;
    Id c = container_of(object);
    if (c == kNone) return out;
    for (const auto& [id, ch] : animation_state().channels)
        if (ch.container == c) out.push_back(id);
    return out;
}

// count is set whenever it is non-null. The list is malloc'd and handed to the caller, or left
// null when there are no ids, and the result is still 1. An allocation failure aborts the process.
int32_t list_out(const std::vector<Id>& ids, int32_t* count, kestra_id** list) {
    if (count) *count = int32_t(ids.size());
    if (!list) return 1;
    *list = nullptr;
    if (ids.empty()) return 1;
    *list = static_cast<kestra_id*>(std::malloc(ids.size() * sizeof(kestra_id)));
    if (!*list) std::abort();
    std::memcpy(*list, ids.data(), ids.size() * sizeof(kestra_id));
    return 1;
}

bool is_xyz(int32_t t) { return t == 27 || t == 28 || t == 29 || t == 163; }
bool is_color(int32_t t) { return t == 25 || t == 156; }

// Logs the call, returns 0 for an unknown director, and otherwise applies f and returns 1.
template <class F>
int32_t with_director(const char* call, Id d, F f) {
    state().record(call, "%d", int32_t(d));
    DirectorRecord* r = director(d);
    if (!r) return 0;
    f(*r);
    return 1;
}

// Runs the director from its start, or backwards from its end.
void start_running(DirectorRecord& r, bool reverse) {
    // Resets the time to start, or to end when running in reverse; step_director then starts the
    // run from there because run.stepped no longer matches.
    r.running = true;
    r.reverse = reverse;
    r.time = reverse ? r.end : r.start;
    ++r.starts;
}
// Runs the director on from where it stands, forwards or backwards.
void continue_running(DirectorRecord& r, bool reverse) {
    // Keeps the current time; a change of direction or a previous stop makes step_director start
    // the run again from that time.
    r.running = true;
    r.reverse = reverse;
    ++r.continues;
}

// Fails when the keyframe's type does not match the accessor. A float getter on an int keyframe
// returns 0 and leaves its out pointer unwritten.
template <class F>
int32_t with_keyframe(const char* call, Id k, bool type_ok(int32_t), F f) {
    state().record(call, "%d", int32_t(k));
    KeyframeRecord* r = keyframe(k);
    if (!r || !type_ok(r->type)) return 0;
    f(*r);
    return 1;
}

bool any_type(int32_t) { return true; }
bool float_type(int32_t t) { return t == 22; }
bool int_type(int32_t t) { return t == 23; }
bool bool_type(int32_t t) { return t == 24; }
bool color_type(int32_t t) { return is_color(t); }
bool xyz_type(int32_t t) { return is_xyz(t); }

// "$name" or the plain name.
std::string keyframe_name(const char* name) {
    // Strips a single leading '$', so "$$a" becomes "$a"; null becomes the empty name.
    std::string n = name ? name : "";
    return !n.empty() && n[0] == '$' ? n.substr(1) : n;
}

// "-1 #<scene>*STAGE*DIRECTOR*<name>*KEY*$<key>*TIME|PAUSE_LENGTH SET <value>", or
// "-1 #<scene>*STAGE*DIRECTOR*<name>*ACTION*<channel>*KEY*$<key>*TIME SET <value>"
// for a keyframe of the director's channel of that name only.
std::optional<CommandReply> stage_command(const Command& c) {
    // Returns nullopt for any other shape so the next handler can try. The scene number is read
    // with strtoul after '#', and trailing characters are ignored. An unknown scene gets a kNone
    // stage, so the director lookup fails with "no director". "F25" at a refresh of 0.02 sets 0.5
    // seconds. Only the first keyframe with that name, in channel then keyframe order, is changed.
    // PAUSE_LENGTH is accepted only in the form without ACTION.
    const auto& m = c.members;
    if (m.size() < 7 || m[1] != "STAGE" || m[2] != "DIRECTOR" || c.verb != "SET") return std::nullopt;
    const bool action = m.size() == 9 && m[4] == "ACTION" && m[6] == "KEY" && m[8] == "TIME";
    if (!action && (m.size() != 7 || m[4] != "KEY" || (m[6] != "TIME" && m[6] != "PAUSE_LENGTH"))) return std::nullopt;
    if (m[0].size() < 2 || m[0][0] != '#')
        return command_failed("a stage is named by its scene's id: #<scene id>*STAGE, not " + quoted_text(m[0]));
    Id scene = Id(std::strtoul(m[0].c_str() + 1, nullptr, 10));
    Id stage = animation_state().stages.count(scene) ? animation_state().stages[scene] : director_stage(scene);
    Id d = _api__stage_find_director_by_name(stage, m[3].c_str());
    DirectorRecord* dr = director(d);
    if (!dr) return command_failed("no director " + quoted_text(m[3]) + " on the stage of " + quoted_text(m[0]));
    // "F<n>" is n frames: n times the refresh value (the seconds of one frame),
    // as the plug-ins compute a time they set themselves.
    const bool frames = !c.args.empty() && c.args[0] == 'F';
    const char* text = c.args.c_str() + (frames ? 1 : 0);
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text) return command_failed(quoted_text(c.args) + " is no time: a number, or F and a number of frames");
    if (frames) v *= state().refresh_rate;
    const std::string key = keyframe_name(m[action ? 7 : 5].c_str());
    const bool time = m.back() == "TIME";
    for (Id ch : dr->channels) {
        if (action && animation_state().channels[ch].name != m[5]) continue;
        for (Id kf : animation_state().channels[ch].keyframes) {
            KeyframeRecord& k = animation_state().keyframes[kf];
            if (k.name != key) continue;
            (time ? k.time : k.pause_length) = v;
            state().changed(kf);
            return CommandReply{1, ""};
        }
    }
    return command_failed("no keyframe " + quoted_text("$" + key) + " in the director " + quoted_text(m[3]) +
                          (action ? " on its channel " + quoted_text(m[5]) : std::string()));
}

// Adds stage_command to the host's command handler chain once, during static initialisation.
const bool command_installed = [] {
    state().command_handlers.push_back(stage_command);
    return true;
}();

enum DirectorMove { kNext, kPrevious, kDown, kUp };

// A stage's directors sit one level below it, in the order they were made
// (their ids grow).
Id director_neighbour(Id id, DirectorMove move) {
    // kDown from a stage gives the scene's lowest director id, and kUp gives the director's stage.
    // kNext and kPrevious stay within the director's scene. Example: directors 4, 9 and 15: next
    // of 9 is 15, previous of 9 is 4, next of 15 is kNone. An id that is not a director, or a
    // stage with no scene, gives kNone.
    auto& directors = animation_state().directors;
    if (move == kDown) {
        const Id scene = scene_of_stage(id);
        if (scene == kNone) return kNone;
        for (const auto& [d, record] : directors)
            if (record.scene == scene) return d;
        return kNone;
    }
    const DirectorRecord* self = director(id);
    if (!self) return kNone;
    if (move == kUp) return director_stage(self->scene);
    Id found = kNone;
    for (const auto& [d, record] : directors) {
        if (record.scene != self->scene) continue;
        if (move == kNext && d > id) return d;
        if (move == kPrevious && d < id) found = d;
    }
    return found;
}

// The id is overwritten even when no neighbour exists, becoming kNone with a result of 0. A null
// pointer is logged as -1 and returns 0.
int32_t move_director(const char* name, kestra_id* id, DirectorMove move) {
    state().record(name, "%d", id ? int32_t(*id) : -1);
    if (!id) return 0;
    *id = director_neighbour(*id, move);
    return *id == kNone ? 0 : 1;
}

}  // namespace

extern "C" {

kestra_id _api__get_valid_animobj_id(kestra_id object) {
    state().record("_api__get_valid_animobj_id", "%d", int32_t(object));
    (void)command_installed;
    // Any id in the object table passes, not only animated objects.
    return state().valid(object) ? object : kNone;
}

int32_t _api__get_animation_channels_for_object_ex(kestra_id object, int32_t* count, kestra_id** list, int32_t flag) {
    // The flag only goes to the log. An invalid object returns 0 and leaves count and list
    // unwritten.
    state().record("_api__get_animation_channels_for_object_ex", "%d,%d", int32_t(object), flag);
    if (!state().valid(object)) return 0;
    return list_out(channels_of(object), count, list);
}

int32_t _api__get_number_of_animation_channels_for_object_ex(kestra_id object, ...) {
    // Any extra arguments are ignored; an unknown object simply has 0 channels.
    state().record("_api__get_number_of_animation_channels_for_object_ex", "%d", int32_t(object));
    return int32_t(channels_of(object).size());
}

int32_t _api__is_animated(kestra_id object, ...) {
    state().record("_api__is_animated", "%d", int32_t(object));
    return channels_of(object).empty() ? 0 : 1;
}

kestra_id _api__stage_get_local_id(void) {
    state().record("_api__stage_get_local_id");
    // Uses the scene of the innermost plug-in call, creating that scene's stage on first use.
    return director_stage(state().current().scene);
}

kestra_id _api__stage_find_director_by_name(kestra_id stage, const char* name) {
    state().record("_api__stage_find_director_by_name", "%d,%s", int32_t(stage), safe(name));
    // Directors are searched in id order, so with duplicate names the lowest id wins.
    Id scene = scene_of_stage(stage);
    if (scene == kNone || !name) return kNone;
    for (const auto& [id, d] : animation_state().directors)
        if (d.scene == scene && d.name == name) return id;
    return kNone;
}

int32_t _api__director_level_down(kestra_id* d) { return move_director("_api__director_level_down", d, kDown); }
int32_t _api__director_level_up(kestra_id* d) { return move_director("_api__director_level_up", d, kUp); }
int32_t _api__director_next(kestra_id* d) { return move_director("_api__director_next", d, kNext); }
int32_t _api__director_previous(kestra_id* d) { return move_director("_api__director_previous", d, kPrevious); }

kestra_id _api__get_director_for_container(kestra_id container) {
    state().record("_api__get_director_for_container", "%d", int32_t(container));
    // Reports the director of the container's lowest-id channel; channels of other directors on
    // the same container are not reported.
    std::vector<Id> chs = channels_of(container);
    if (!state().container(container) || chs.empty()) return kNone;
    return animation_state().channels[chs.front()].director;
}

int32_t _api__director_start_animation(kestra_id d) {
    return with_director("_api__director_start_animation", d, [](DirectorRecord& r) { start_running(r, false); });
}
int32_t _api__director_start_animation_rev(kestra_id d) {
    return with_director("_api__director_start_animation_rev", d, [](DirectorRecord& r) { start_running(r, true); });
}
int32_t _api__director_continue_animation(kestra_id d) {
    return with_director("_api__director_continue_animation", d, [](DirectorRecord& r) { continue_running(r, false); });
}
int32_t _api__director_continue_animation_rev(kestra_id d) {
    return with_director("_api__director_continue_animation_rev", d,
                         [](DirectorRecord& r) { continue_running(r, true); });
}
int32_t _api__director_stop_animation(kestra_id d, int32_t flag) {
    // The flag only goes to the log, and the time stays where it stopped. Because step_director
    // then sees was_running as false, continuing starts the run again from that time.
    state().record("_api__director_stop_animation", "%d,%d", int32_t(d), flag);
    DirectorRecord* r = director(d);
    if (!r) return 0;
    r->running = false;
    ++r->stops;
    return 1;
}
int32_t _api__director_is_animation_running(kestra_id d) {
    state().record("_api__director_is_animation_running", "%d", int32_t(d));
    DirectorRecord* r = director(d);
    return r && r->running ? 1 : 0;
}
int32_t _api__director_set_time(kestra_id d, double time) {
    // Does not start the director. If it is running, the next step starts the run from this time;
    // otherwise the channels apply it on the next frame.
    state().record("_api__director_set_time", "%d,%g", int32_t(d), time);
    DirectorRecord* r = director(d);
    if (!r) return 0;
    r->time = time;
    return 1;
}
int32_t _api__director_get_time(kestra_id d, double* out) {
    return with_director("_api__director_get_time", d, [&](DirectorRecord& r) {
        if (out) *out = r.time;
    });
}
int32_t _api__director_get_start_time(kestra_id d, double* out) {
    return with_director("_api__director_get_start_time", d, [&](DirectorRecord& r) {
        if (out) *out = r.start;
    });
}
int32_t _api__director_get_end_time(kestra_id d, double* out) {
    return with_director("_api__director_get_end_time", d, [&](DirectorRecord& r) {
        if (out) *out = r.end;
    });
}
int32_t _api__director_set_offset(kestra_id d, double offset) {
    // Stored and reported only; step_director does not read the offset.
    state().record("_api__director_set_offset", "%d,%g", int32_t(d), offset);
    DirectorRecord* r = director(d);
    if (!r) return 0;
    r->offset = offset;
    return 1;
}
int32_t _api__director_get_offset(kestra_id d, double* out) {
    return with_director("_api__director_get_offset", d, [&](DirectorRecord& r) {
        if (out) *out = r.offset;
    });
}
const char* _api__director_get_name(kestra_id d) {
    // An unknown director gives "". The pointer is valid until the name changes or the director is
    // erased.
    state().record("_api__director_get_name", "%d", int32_t(d));
    DirectorRecord* r = director(d);
    return r ? r->name.c_str() : "";
}
int32_t _api__director_set_name(kestra_id d, const char* name) {
    state().record("_api__director_set_name", "%d,%s", int32_t(d), safe(name));
    DirectorRecord* r = director(d);
    if (!r || !name) return 0;
    r->name = name;
    return 1;
}
int32_t _api__director_get_animation_channels(kestra_id d, int32_t* count, kestra_id** list) {
    state().record("_api__director_get_animation_channels", "%d", int32_t(d));
    DirectorRecord* r = director(d);
    if (!r) return 0;
    return list_out(r->channels, count, list);
}
int32_t _api__director_get_number_of_animation_channels(kestra_id d) {
    state().record("_api__director_get_number_of_animation_channels", "%d", int32_t(d));
    DirectorRecord* r = director(d);
    return r ? int32_t(r->channels.size()) : 0;
}

// ---- channels ----

int32_t _api__channel_search_keyframe(kestra_id channel, const char* name, kestra_id* out) {
    // Accepts the name with or without '$'. Among keyframes with that name it returns the earliest
    // time, and on equal times the first in channel order, because of the strict <.
    state().record("_api__channel_search_keyframe", "%d,%s", int32_t(channel), safe(name));
    ChannelRecord* ch = find(animation_state().channels, channel);
    if (!ch || !name) return 0;
    std::string n = keyframe_name(name);
    Id best = kNone;
    for (Id kf : ch->keyframes) {
        KeyframeRecord& k = animation_state().keyframes[kf];
        if (k.name == n && (best == kNone || k.time < animation_state().keyframes[best].time)) best = kf;
    }
    if (best == kNone) return 0;
    if (out) *out = best;
    return 1;
}
int32_t _api__channel_get_keyframe(kestra_id channel, int32_t index, kestra_id* out) {
    state().record("_api__channel_get_keyframe", "%d,%d", int32_t(channel), index);
    ChannelRecord* ch = find(animation_state().channels, channel);
    // The index follows the channel's list order, which sample() does not rely on; it is not time
    // order.
    if (!ch || index < 0 || size_t(index) >= ch->keyframes.size()) return 0;
    if (out) *out = ch->keyframes[size_t(index)];
    return 1;
}
int32_t _api__channel_get_keyframes_num(kestra_id channel) {
    state().record("_api__channel_get_keyframes_num", "%d", int32_t(channel));
    ChannelRecord* ch = find(animation_state().channels, channel);
    return ch ? int32_t(ch->keyframes.size()) : 0;
}
const char* _api__channel_get_name(kestra_id channel) {
    state().record("_api__channel_get_name", "%d", int32_t(channel));
    ChannelRecord* ch = find(animation_state().channels, channel);
    return ch ? ch->name.c_str() : "";
}
int32_t _api__channel_get_animation_container(kestra_id channel, kestra_id* out) {
    state().record("_api__channel_get_animation_container", "%d", int32_t(channel));
    ChannelRecord* ch = find(animation_state().channels, channel);
    if (!ch || !state().container(ch->container)) return 0;
    if (out) *out = ch->container;
    return 1;
}

// ---- keyframes ----

int32_t _api__keyframe_base_get_type(kestra_id k) {
    // An unknown keyframe reports type 0, which none of the typed accessors accept.
    state().record("_api__keyframe_base_get_type", "%d", int32_t(k));
    KeyframeRecord* r = keyframe(k);
    return r ? r->type : 0;
}
const char* _api__keyframe_base_get_name(kestra_id k) {
    state().record("_api__keyframe_base_get_name", "%d", int32_t(k));
    KeyframeRecord* r = keyframe(k);
    return r ? r->name.c_str() : "";
}
int32_t _api__keyframe_base_set_name(kestra_id k, const char* name) {
    state().record("_api__keyframe_base_set_name", "%d,%s", int32_t(k), safe(name));
    KeyframeRecord* r = keyframe(k);
    if (!r || !name) return 0;
    r->name = keyframe_name(name);
    // changed() goes through the keyframe's object record, so the container in that record is what
    // gets noted for the printer.
    state().changed(k);
    return 1;
}
int32_t _api__keyframe_base_get_time(kestra_id k, double* out) {
    return with_keyframe("_api__keyframe_base_get_time", k, any_type, [&](KeyframeRecord& r) {
        if (out) *out = r.time;
    });
}
int32_t _api__keyframe_base_set_time(kestra_id k, double time) {
    state().record("_api__keyframe_base_set_time", "%d,%g", int32_t(k), time);
    KeyframeRecord* r = keyframe(k);
    if (!r) return 0;
    // Works on any type. Keyframes are not re-sorted here because sample() sorts them on every
    // call.
    r->time = time;
    state().changed(k);
    return 1;
}
int32_t _api__keyframe_base_get_channel(kestra_id k, kestra_id* out) {
    return with_keyframe("_api__keyframe_base_get_channel", k, any_type, [&](KeyframeRecord& r) {
        if (out) *out = r.channel;
    });
}
int32_t _api__keyframe_float_get(kestra_id k, float* out) {
    return with_keyframe("_api__keyframe_float_get", k, float_type, [&](KeyframeRecord& r) {
        if (out) *out = r.v[0];
    });
}
int32_t _api__keyframe_float_set(kestra_id k, float value) {
    state().record("_api__keyframe_float_set", "%d,%g", int32_t(k), double(value));
    KeyframeRecord* r = keyframe(k);
    if (!r || !float_type(r->type)) return 0;
    r->v[0] = value;
    state().changed(k);
    return 1;
}
int32_t _api__keyframe_int_get(kestra_id k, int32_t* out) {
    return with_keyframe("_api__keyframe_int_get", k, int_type, [&](KeyframeRecord& r) {
        // Values are kept as float, so an int whose magnitude is above 16777216 may come back
        // rounded; for example 16777217 reads as 16777216.
        if (out) *out = int32_t(r.v[0]);
    });
}
int32_t _api__keyframe_int_set(kestra_id k, int32_t value) {
    state().record("_api__keyframe_int_set", "%d,%d", int32_t(k), value);
    KeyframeRecord* r = keyframe(k);
    if (!r || !int_type(r->type)) return 0;
    r->v[0] = float(value);
    state().changed(k);
    return 1;
}
int32_t _api__keyframe_bool_get(kestra_id k, uint8_t* out) {
    return with_keyframe("_api__keyframe_bool_get", k, bool_type, [&](KeyframeRecord& r) {
        if (out) *out = r.v[0] != 0 ? 1 : 0;
    });
}
int32_t _api__keyframe_bool_set(kestra_id k, uint8_t value) {
    state().record("_api__keyframe_bool_set", "%d,%d", int32_t(k), value);
    KeyframeRecord* r = keyframe(k);
    if (!r || !bool_type(r->type)) return 0;
    // Stored as 1.0 or 0.0, so the getter and sample() see exactly those two values.
    r->v[0] = value ? 1.0f : 0.0f;
    state().changed(k);
    return 1;
}
int32_t _api__keyframe_color_get(kestra_id k, float* r0, float* g, float* b, float* a) {
    return with_keyframe("_api__keyframe_color_get", k, color_type, [&](KeyframeRecord& r) {
        if (r0) *r0 = r.v[0];
        if (g) *g = r.v[1];
        if (b) *b = r.v[2];
        if (a) *a = r.v[3];
    });
}
int32_t _api__keyframe_color_set(kestra_id k, float r0, float g, float b, float a) {
    state().record("_api__keyframe_color_set", "%d,%g,%g,%g,%g", int32_t(k), double(r0), double(g), double(b),
                   double(a));
    KeyframeRecord* r = keyframe(k);
    if (!r || !color_type(r->type)) return 0;
    r->v[0] = r0;
    r->v[1] = g;
    r->v[2] = b;
    r->v[3] = a;
    state().changed(k);
    return 1;
}
int32_t _api__keyframe_xyz_get(kestra_id k, float* x, float* y, float* z) {
    return with_keyframe("_api__keyframe_xyz_get", k, xyz_type, [&](KeyframeRecord& r) {
        if (x) *x = r.v[0];
        if (y) *y = r.v[1];
        if (z) *z = r.v[2];
    });
}
int32_t _api__keyframe_xyz_set(kestra_id k, float x, float y, float z) {
    state().record("_api__keyframe_xyz_set", "%d,%g,%g,%g", int32_t(k), double(x), double(y), double(z));
    KeyframeRecord* r = keyframe(k);
    if (!r || !xyz_type(r->type)) return 0;
    // Only the first three slots are written; v[3] keeps whatever it held.
    r->v[0] = x;
    r->v[1] = y;
    r->v[2] = z;
    state().changed(k);
    return 1;
}

}  // extern "C"
