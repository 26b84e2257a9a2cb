#pragma once
// FeedClick: runs expressions when the mouse presses, releases, clicks,
// enters or leaves its container, each also in a "Child" form that knows the
// direct child through which the object under the mouse was reached. Picking
// is asked of the scene's FeedInteractive; all instances share one pick per
// frame (ClickCycle.cpp).

#include <array>
#include <cstdint>

#include "FeedClickParams.h"
#include "fontis_shared/PluginAction.h"
#include "kestra/frame/EntryPoints.h"
#include "kestra/frame/TypedHandler.h"

class FeedClick : public kestra::frame::TypedHandler<FeedClick, feedclick::FeedClickParams>,
                  public kestra::frame::MouseInput {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedClick", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    using Params = feedclick::FeedClickParams;
    static constexpr ShowRule kShowRules[] = {{Id::mouseDown, [](const Params& p) { return p.settings == 1; }},
                                              {Id::mouseDownChild, [](const Params& p) { return p.settings == 1; }},
                                              {Id::mouseUp, [](const Params& p) { return p.settings == 1; }},
                                              {Id::mouseUpChild, [](const Params& p) { return p.settings == 1; }},
                                              {Id::Click, [](const Params& p) { return p.settings == 0; }},
                                              {Id::ClickChild, [](const Params& p) { return p.settings == 0; }},
                                              {Id::Enter, [](const Params& p) { return p.behaviour != 0; }},
                                              {Id::EnterChild, [](const Params& p) { return p.behaviour != 0; }},
                                              {Id::Leave, [](const Params& p) { return p.behaviour != 0; }},
                                              {Id::LeaveChild, [](const Params& p) { return p.behaviour != 0; }}};
    // The expressions, in the order of their parameters.
    enum Action { kDown, kDownChild, kUp, kUpChild, kClick, kClickChild, kEnter, kEnterChild, kLeave, kLeaveChild };

    FeedClick();
    ~FeedClick() override;

    const char* getPluginVersion() override { return "2"; }
    unsigned int getPluginFlags() override { return 1; }
    const char* getPluginInfoText() override;
    void onLoad() override;
    void onFunctionInit() override;
    void onDataChange(const char* name, const char* value) override;
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override;
    void perFrame() override;
    void onMouse(kestra::frame::MouseEvent& event) override;
    char* parseMacro(const char* name) override;

    // Per-instance state the shared cycle reads and writes.
    std::int32_t childId = -1;
    std::int32_t currentChild = -1;
    bool over = false, wasOver = false, wasPressed = false, pressHandled = false;
    std::int32_t lastCycle = 0;

    std::int32_t behaviourValue() const;
    bool advanced() const;
    void run(Action action);
    // The scene's FeedInteractive, found or created; -1 when there is none.
    kestra_id interaction();

protected:
    void onParam(Id id) override;

private:
    void parse(Action first, Action last);

    std::array<fontis::PluginAction, 10> m_actions;
    kestra_id m_interaction = KESTRA_NO_ID;
};
