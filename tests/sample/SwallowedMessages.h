#pragma once

// What a test posts for a user and nobody shows would be taken by the sample maker for its own failure: a test drops
// those messages first, while one of these lives.
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QObject>
#include <QString>

namespace zor::sampletest {

// While it lives, the messages posted for a user are dropped.
class SwallowedMessages : public gui::MessagePresenter
{
public:
    SwallowedMessages()
        : m_before(gui::MessageQueue::presenter())
    {
        gui::MessageQueue::setPresenter(this);
    }
    ~SwallowedMessages() override { gui::MessageQueue::setPresenter(m_before); }
    SwallowedMessages(const SwallowedMessages&) = delete;
    SwallowedMessages& operator=(const SwallowedMessages&) = delete;

    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString&, const QString&, const QString&) override { return gui::MessageQueue::Ok; }

private:
    gui::MessagePresenter* m_before;
};

} // namespace zor::sampletest
