/*
 * Evaluates the Message expression on each data change and sends the result to a resolved host and
 * port. Over UDP it goes as one datagram from the process-wide socket, and over TCP through this
 * instance's non-blocking connection. Changes to host, port or type re-resolve and reconnect only
 * while on air, while the Connect button always does. A send happens only when one of kLayers
 * answers GET_OBJECT with this instance's own scene. Failures print one warning that names the
 * destination.
 */
#include "FeedFeedback.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "fontisbase/ShownText.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/host.h"

using feedback::FeedFeedbackParams;

namespace {

// Render and editor layers that count as showing the scene, in the order asked.
constexpr const char* kLayers[] = {"REND",     "EDITOR*4", "REND*FRONT_LAYER", "REND*BACK_LAYER", "EDITOR*1",
                                   "EDITOR*5", "EDITOR*6", "EDITOR*7",         "EDITOR*8"};

// Missing parameters count as UDP.
bool isTcp(const FeedFeedbackParams* p) { return p != nullptr && p->type == feedback::kTcp; }

}  // namespace

// The TCP-only options are hidden for UDP, and the delimiter character is shown only while Add
// Delimiter is on.
const FeedFeedback::ShowRule FeedFeedback::kShowRules[4] = {
    {Id::addEOL, [](const FeedFeedbackParams& p) { return p.type == feedback::kTcp; }},
    {Id::addDelimiter, [](const FeedFeedbackParams& p) { return p.type == feedback::kTcp; }},
    {Id::charOfDelimiter, [](const FeedFeedbackParams& p) { return p.type == feedback::kTcp && p.addDelimiter != 0; }},
    {Id::readAnswers, [](const FeedFeedbackParams& p) { return p.type == feedback::kTcp; }},
};

// For "hi": with no option it gives "hi\0" (3 bytes), with EOL only "hi\r\n" with no NUL, with
// delimiter 10 only "hi\0\n", and with both "hi\r\n\0\n".
std::string FeedFeedback::tcpPayload(const std::string& text, bool addEOL, bool addDelimiter, int delimiter) {
    std::string bytes = text;
    if (!addEOL && !addDelimiter) {
        bytes.push_back('\0');
        return bytes;
    }
    if (addEOL) bytes += "\r\n";
    if (addDelimiter) {
        bytes.push_back('\0');
        bytes.push_back(static_cast<char>(delimiter));
    }
    return bytes;
}

void FeedFeedback::resolve() {
    const FeedFeedbackParams* p = params();
    m_destination.reset();
    // With no host the destination stays empty, so UDP sends stop at the check in send() and TCP
    // does not connect.
    if (p == nullptr || p->DstHost == nullptr || *p->DstHost == '\0') return;
    m_destination = feedback::resolveDestination(p->DstHost, p->DstPort);
}

// TCP: a new connection to the destination; UDP: any TCP connection closes.
void FeedFeedback::connect() {
    // Closing first means switching to UDP, or a failed resolve, leaves no old connection open.
    m_tcp.close();
    if (!isTcp(params()) || !m_destination) return;
    m_tcp.connect(*m_destination);
}

void FeedFeedback::parseMessage() {
    const FeedFeedbackParams* p = params();
    m_message.registerVariableQuery(this);
    m_message.setHostField(getFontis(), getField());
    m_message.parse(p != nullptr && p->Message != nullptr ? p->Message : "");
}

void FeedFeedback::onFunctionInit() {
    // Makes and binds the shared UDP socket before any send can need it.
    feedback::processUdpSocket();
    resolve();
    // A TCP connection that is already open is kept across init.
    if (!m_tcp.open()) connect();
    // UDP instances go through the button path, which resolves again and closes any TCP
    // connection.
    if (!isTcp(params())) onButton(Id::Connect);
    parseMessage();
    // Data changes raised by refreshOnStart are ignored by onDataChange while this flag is set, so
    // init sends nothing.
    m_initialising = true;
    refreshOnStart();
    m_initialising = false;
}

void FeedFeedback::onParam(Id id) {
    switch (id) {
        case Id::DstHost:
        case Id::DstPort:
        case Id::type:
            // Off air the new value is only stored, and it takes effect on the next Connect or
            // init.
            if (_api__kestra_get_is_on_air() != 0) {
                resolve();
                connect();
            }
            break;
        case Id::Message:
            parseMessage();
            break;
        default:
            break;
    }
}

void FeedFeedback::onButton(Id) {
    resolve();
    connect();
}

void FeedFeedback::onDataChange(const char* /*name*/, const char* /*value*/) {
    if (m_initialising || !CONTAINER(getCurrentContainer()).valid()) return;
    send();
}

bool FeedFeedback::sceneIsShown() const {
    // Scene 42 gives "#42", which must match a layer's answer exactly.
    const std::string own = "#" + std::to_string(static_cast<int32_t>(getLocalScene()));
    for (const char* layer : kLayers) {
        const std::string command = std::string("1 ") + layer + " GET_OBJECT";
        const char* answer = nullptr;
        // A layer whose command fails or returns no answer is skipped, not treated as shown.
        if (HOST::send_command(command.c_str(), &answer) == 0 || answer == nullptr) continue;
        if (answer[0] == '#' && own == answer) return true;
    }
    return false;
}

void FeedFeedback::send() {
    const FeedFeedbackParams* p = params();
    if (p == nullptr) return;
    parseMessage();
    const char* evaluated = m_message.evaluate(0);
    const std::string text = evaluated != nullptr ? evaluated : "";
    // The message is evaluated even when the scene check then stops the send.
    if (!sceneIsShown()) return;
    // Why nothing went out: the C library's words for a send that failed,
    // taken right after it, or ours when nothing could be sent.
    std::string why;
    if (!isTcp(p) && !m_destination) return;  // already reported when the destination was resolved
    if (text.empty()) {
        why = "nothing to send";
    } else if (isTcp(p)) {
        // Cleared so a value left by an earlier call is not reported. A short send with errno
        // still 0 is reported as "sent in part".
        errno = 0;
        if (!m_tcp.open() || !m_tcp.ready())
            why = "not connected";
        else if (!m_tcp.send(tcpPayload(text, p->addEOL != 0, p->addDelimiter != 0, p->charOfDelimiter)))
            why = errno != 0 ? std::strerror(errno) : "sent in part";
    } else if (!feedback::sendDatagram(*m_destination, std::string_view(text.c_str(), text.size() + 1))) {
        // The errno here is the one left by sendDatagram, whose datagram carried the text plus its
        // NUL: "ok" goes as 3 bytes.
        why = std::strerror(errno);
    }
    // One warning covers TCP and UDP alike, with the host passed through consoleText.
    if (!why.empty())
        std::printf("Warning: sendto( %s, %d) failed \n%s\n",
                    fontis::consoleText(p->DstHost != nullptr ? p->DstHost : "").c_str(), p->DstPort, why.c_str());
}

void FeedFeedback::perFrame() {
    const FeedFeedbackParams* p = params();
    // Each frame reads and discards at most 1024 bytes of replies, only for TCP with Read Answers
    // on.
    if (p != nullptr && p->readAnswers != 0 && isTcp(p)) m_tcp.dropReplies();
}

KESTRA_HANDLER_PLUGIN(FeedFeedback)
