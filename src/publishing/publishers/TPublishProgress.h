#pragma once

#include <QString>

// What a publish run reports while it goes: the milestone and section being
// published and one step per item. The GUI shows it in the progress window, the
// command line prints it. Only one run exists at a time; publishers reach its
// progress through Current(), which is nullptr when no run is going.
class TPublishProgress
{
public:
    virtual ~TPublishProgress() = default;

    virtual void SetMaximum(int steps) = 0;
    virtual void SetMilestone(const QString &fullVersion) = 0;
    virtual void SetSection(const QString &caption) = 0;
    // Shows the item's name; advance moves the bar on by one step.
    virtual void SetItem(const QString &name, bool advance) = 0;

    static TPublishProgress *Current();

    // Makes progress the current one for its lifetime.
    class Scope
    {
    public:
        explicit Scope(TPublishProgress *progress);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        TPublishProgress *m_previous;
    };
};
