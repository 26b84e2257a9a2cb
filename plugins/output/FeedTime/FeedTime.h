#pragma once
// FeedTime: a point in time as sixteen pool variables (<prefix>_DAY ...
// <prefix>_AMPM), taken from the machine's clock or from its field (a count
// since 1970 or an ISO 8601 text), optionally placing a week director at the
// time's place in the week.

#include <climits>
#include <cstdint>
#include <string>

#include "FeedTimeParams.h"
#include "TimeInput.h"
#include "fontis_shared/CivilTime.h"
#include "fontis_shared/PublishedVariables.h"
#include "kestra/frame/ActedParameters.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedTime : public kestra::frame::TypedHandler<FeedTime, feedtime::FeedTimeParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedTime", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[4];

    // The variables, in the order of their suffixes.
    enum Variable : int {
        kDay,
        kHour,
        kMin,
        kSec,
        kWeekday,
        kMonth,
        kYear,
        kDayName,
        kMonthName,
        kHourName,
        kFHour,
        kMsec,
        kRelDay,
        kRelDayName,
        kHourShort,
        kAmPm,
        kVariableCount
    };
    static const char* const kSuffixes[kVariableCount];

    unsigned int getPluginFlags() override { return kestra::frame::kFlagReadsField; }
    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    void onExecAction(int action) override;
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override;
    void perFrame() override;

protected:
    void onParam(Id id) override;

private:
    // A parameter's new value taken: the variables again, every one written anew.
    void applyParameter(Id id);
    void makeVariables();
    void bindDirector();
    void readNameLists();
    void forget();
    // One update: the value, or the last input text when value is null.
    void update(const char* value);
    void write(const fontis::CivilTime& t, int relDay);
    void placeDirector(const fontis::CivilTime& t);

    fontis::PublishedVariables m_variables;
    kestra::frame::ActedParameters<feedtime::FeedTimeParams> m_acted;
    feedtime::NameLists m_names;
    // Last written parts (-1 unknown; relative day INT_MIN unknown).
    int m_weekday = -1, m_day = -1, m_hour = -1, m_minute = -1, m_second = -1, m_month = -1, m_year = -1,
        m_millisecond = -1;
    int m_relDay = INT_MIN;
    bool m_initialised = false;
    std::string m_lastInput;
    kestra_id m_director = KESTRA_NO_ID;
    double m_directorStart = 0, m_directorEnd = 0;
};
