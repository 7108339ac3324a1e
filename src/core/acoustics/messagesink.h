#pragma once

#include <QString>
#include <QStringList>

namespace zs {

// Where model code sends the messages a user must see ("Error loading object",
// "No measure data found on product ..."). The program binds it to its message
// dialog, the command-line tool to standard error, tests capture it.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const QString& text) = 0;
};

// Sends a message to the current sink (standard error when none is bound).
void ReportMessage(const QString& text);

// Binds a sink and returns the previous one; nullptr restores standard error.
MessageSink* SetMessageSink(MessageSink* sink);

// Collects every message while it lives; restores the previous sink afterwards.
class CapturedMessages : public MessageSink
{
public:
    CapturedMessages();
    ~CapturedMessages() override;
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    void ShowMessage(const QString& text) override { texts.append(text); }

    QStringList texts;

private:
    MessageSink* previous_;
};

} // namespace zs
