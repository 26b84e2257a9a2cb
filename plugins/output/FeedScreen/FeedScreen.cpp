// FeedScreen: a field's value, mapped through the plug-in's range, as the
// screen position and the screen size of the container it acts on, through
// the host's command channel. No redraw is asked for.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "FeedScreenParams.h"
#include "ScreenCommands.h"
#include "fontis_shared/NewValueHandler.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"

using feedscreen::FeedScreenParams;
using feedscreen::ScreenPair;

class FeedScreen : public fontis::NewValueHandler<FeedScreen, FeedScreenParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedScreen", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override {
        setRanges();
        firstTimeRefresh();
    }
    void onLoad() override { setRanges(); }

    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char* value) override {
        const FeedScreenParams* p = params();
        if (p == nullptr || value == nullptr) return;
        // The value and the format copied: the host's answers and other
        // handlers may run before the last command.
        const std::string text = value;
        const int positionFormat = p->PositionFormat;
        const int sizeFormat = p->SizeFormat;
        CONTAINER container(getCurrentContainer());
        if (!container.valid()) return;
        std::vector<std::string_view> words;
        fontis::forEachWord(text, [&](std::string_view w) {
            words.push_back(w);
            return true;
        });
        std::size_t next = 0;
        if (positionFormat != feedscreen::kDisabled &&
            !update(container.id(), "SCREEN_POSITION", positionFormat, words, next))
            return;
        if (sizeFormat != feedscreen::kDisabled) update(container.id(), "SCREEN_SIZE", sizeFormat, words, next);
    }

protected:
    // The range parameters (2 to 6) map the value again and reach the array;
    // the formats wait for the next value.
    void onParam(Id id) override {
        if (static_cast<int>(id) < static_cast<int>(Id::dataMin)) return;
        setRanges();
        refresh();
        sync();
    }
    void afterSync() override { setRanges(); }

private:
    void setRanges() {
        if (const FeedScreenParams* p = params())
            kestraDataHandler::setRanges(p->dataMin, p->dataMax, p->matMin, p->matMax, p->clamp, -1);
    }

    // The mapped number of a word; false for a word that is no number.
    bool mapped(std::string_view word, float& out) const {
        double v = 0;
        if (!fontis::wholeNumber(word, v)) return false;
        out = normalizeData(static_cast<float>(v), -1);
        return std::isfinite(out);
    }

    // One screen property from the words at `next` (moved past the words the
    // format takes). False when the value ends or holds no number there: the
    // update stops. A failed query leaves the property alone; the value's
    // words for it are still taken.
    bool update(kestra_id container, const char* member, int format, const std::vector<std::string_view>& words,
                std::size_t& next) {
        if (next >= words.size()) return false;
        const std::optional<ScreenPair> current = feedscreen::queryScreen(container, member);
        ScreenPair pair = current.value_or(ScreenPair{});
        float first = 0;
        if (!mapped(words[next++], first)) return false;
        bool complete = true;
        switch (format) {
            case feedscreen::kX:
                pair.x = first;
                break;
            case feedscreen::kY:
                pair.y = first;
                break;
            case feedscreen::kXY:
                pair.x = first;
                if (next < words.size()) complete = mapped(words[next++], pair.y);
                break;
            default:
                return false;
        }
        if (!complete) return false;
        // Without an answer there is nothing true to send for the other component.
        if (current) feedscreen::setScreen(container, member, pair);
        return true;
    }
};

KESTRA_HANDLER_PLUGIN(FeedScreen)
