/*
 * Routes user-facing messages to one process-wide sink, falling back to standard error when none
 * is bound. SetMessageSink swaps the sink and hands back the old one. CapturedMessages uses that
 * pair to bind itself while it lives and to restore the previous sink on destruction, so nested
 * captures unwind correctly when destroyed in reverse order.
 */
#include "acoustics/messagesink.h"

#include <cstdio>

namespace zs {

namespace {
MessageSink* currentSink = nullptr;
}

void ReportMessage(const QString& text)
{
    if (currentSink) {
        currentSink->ShowMessage(text);
        return;
    }
    // The text goes out in the local 8-bit encoding, one message per line.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

MessageSink* SetMessageSink(MessageSink* sink)
{
    MessageSink* previous = currentSink;
    currentSink = sink;
    return previous;
}

CapturedMessages::CapturedMessages() : previous_(SetMessageSink(this)) {}

CapturedMessages::~CapturedMessages()
{
    SetMessageSink(previous_);
}

} // namespace zs
