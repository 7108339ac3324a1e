#pragma once

// Helpers for window tests: find a control by its objectName, and answer the
// message boxes a test expects.

#include "shell/messagedialog.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace zs::test {

// The control of this name below `root`; fails the test when there is none.
template <typename T> T* Find(QObject& root, const char* name)
{
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

// Answers message boxes in order while it lives and records what each said.
// A box beyond the expected ones fails the test and is cancelled.
class ScriptedMessages
{
public:
    explicit ScriptedMessages(std::vector<DialogResult> answers = {})
        : answers_(answers.begin(), answers.end())
    {
        previous_ = SetMessageAnswerer([this](MessageDialog& box) {
            captions.push_back(box.windowTitle());
            texts.push_back(box.Text());
            if (answers_.empty()) {
                ADD_FAILURE() << "unexpected message box: " << box.Text().toStdString();
                return DialogResult::Cancel;
            }
            const DialogResult answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    ~ScriptedMessages()
    {
        SetMessageAnswerer(previous_);
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected message box(es) never came";
    }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Adds answers for boxes still to come.
    void Expect(DialogResult answer) { answers_.push_back(answer); }

    std::vector<QString> captions;
    std::vector<QString> texts;

private:
    std::deque<DialogResult> answers_;
    MessageAnswerer previous_;
};

} // namespace zs::test
