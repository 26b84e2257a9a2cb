#pragma once
// FeedReader: reads a JSON document (and, in the full family, Excel, SQL, XML
// and HTML sources) on the process's one worker thread, on a press of Load or
// periodically, and writes what it read into its scene's pool or into a
// shared-memory variable, then runs its Post Update Action.

#include <memory>
#include <optional>
#include <string>

#include "common/CommandText.h"
#include "fontis_shared/PluginAction.h"
#include "fontis_shared/SaidOnce.h"
#include "fontis_shared/SharedMemoryVariable.h"
#include "kestra/frame/TypedHandler.h"
#include "plugin/CommandQueue.h"
#include "plugin/FeedReaderParams.h"
#include "plugin/ShortMember.h"

namespace feedreader {
class FeedReaderThread;
}

// Not called by anything in the system; kept so a source can name the file
// and sheet it was given.
class FeedReaderCallback {
public:
    virtual ~FeedReaderCallback() = default;
    virtual void setFileAndSheet(const char* text) = 0;
    virtual void unused() {}
};

class FeedReader : public kestra::frame::TypedHandler<FeedReader, feedreader::FeedReaderParams>,
                   public virtual FeedReaderCallback {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedReader", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[27];

    FeedReader();
    ~FeedReader() override;

    const char* getPluginVersion() override { return "1.0.1"; }
    unsigned int getPluginFlags() override { return 0; }
    const char* getPluginInfoText() override;
    void onLoad() override;
    void onFunctionInit() override;
    void onCleanup() override {}
    void perFrame() override;

    void setFileAndSheet(const char* text) override;

    // Why a read is asked for: a press of Load, or the automatic load's period.
    enum class Asked { Press, Period };
    // Builds the command text and queues it; nothing without a worker. An
    // instance has one request at a time waiting or running: a request that
    // still waits takes the new text instead; while one runs, a press reads
    // again after its answer and a due period is skipped.
    void sendCommand(Asked asked = Asked::Press);
    // One answer of the worker, on the host thread, with what the read has to
    // tell although it went through.
    void onAnswer(bool ok, const std::string& answer, const std::string& error, const std::string& notice = {});

    // What the parameters give the command text.
    feedreader::CommandInputs commandInputs() const;

protected:
    void onParam(Id id) override;
    void onButton(Id id) override;

private:
    void bindSharedMemory();
    // An answer of the worker: the instance may ask again.
    void onWorkerAnswer(bool ok, const std::string& answer, const std::string& error, const std::string& notice);
    // Says once that the automatic load's period is shorter than the reads.
    void reportShortPeriod();
    void autoLoad();
    // A failed read on the process's error output, once per distinct reason.
    void reportOnConsole(bool ok, const std::string& error);
    // The answer's notice, once per distinct notice.
    void reportNotice(const std::string& notice);
    // Feeds a successful answer to the pool and says, once per reason, when
    // statements of it changed nothing; the record count `countName` that
    // finds no field is no such statement.
    void parseAnswer(Fontis& pool, const std::string& answer, const std::string& countName);
    // Says, once per field and size, when the answer's records (counted by
    // `countName`) are more than the elements of the field they go to: the
    // pool writes the elements the field has and drops the rest.
    void reportShortField(Fontis& pool, const std::string& answer, const std::string& countName);
    // `FeedReader on container "NAME"`, the start of every line it prints.
    std::string label() const;
    // A message on the error output after the label, its outside text escaped.
    void say(const std::string& message) const;

    class ClientProxy;
    std::shared_ptr<feedreader::FeedReaderThread> m_worker;
    std::shared_ptr<ClientProxy> m_proxy;
    fontis::PluginAction m_postAction;
    std::optional<double> m_lastAutoLoadMs;  // none: never loaded automatically
    fontis::SharedMemoryVariable m_shm;
    std::string m_lastNotice;      // the notice last printed, empty after an answer without one
    std::string m_lastSkipReason;  // why statements last changed nothing, empty after an answer that set all
    std::string m_lastShortField;  // the field and size last said to hold too few, empty after an answer that fit
    bool m_dropShown = false;      // a dropped request was told of, and none has been queued since
    // A request of this instance waits or runs until its answer is delivered,
    // so a reader asking faster than it reads cannot take the shared queue
    // from the others.
    bool m_requestOut = false;
    bool m_loadAgain = false;         // Load was pressed while the request ran: one more read after its answer
    bool m_dueWhileRunning = false;   // the period came due while the request ran
    int m_longReads = 0;              // answers in a row whose read outlasted the period
    bool m_shortPeriodShown = false;  // the period was told to be shorter than the reads
    // The failure last printed, cleared by a success.
    fontis::SaidOnce m_failureSaid;
    // A record's array member longer than the member it went to.
    feedreader::ShortMemberNotice m_shortMember;
};
