#pragma once
// FeedFeedback: on every change of its field, evaluates its message and sends
// it over UDP or TCP to a configured host and port, while its scene is on one
// of the host's render or editor layers.

#include <netinet/in.h>

#include <optional>
#include <string>

#include "FeedbackNet.h"
#include "FeedbackParams.h"
#include "fontis/DataExpression.h"
#include "fontis/DataVariableQuery.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedFeedback : public kestra::frame::TypedHandler<FeedFeedback, feedback::FeedFeedbackParams>,
                     public DataVariableQuery {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedFeedback", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[4];

    void onLoad() override { parseMessage(); }
    void onFunctionInit() override;
    void onCleanup() override { m_tcp.close(); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    void perFrame() override;
    // The message's own variables: none.
    char* queryVariable(const char*) override { return nullptr; }

    // The bytes a text goes out as over TCP with the instance's options.
    static std::string tcpPayload(const std::string& text, bool addEOL, bool addDelimiter, int delimiter);

protected:
    void onParam(Id id) override;
    void onButton(Id id) override;

private:
    void resolve();
    void connect();
    void parseMessage();
    bool sceneIsShown() const;
    void send();

    DataExpression m_message;
    std::optional<sockaddr_in> m_destination;
    feedback::TcpConnection m_tcp;
    bool m_initialising = false;
};
