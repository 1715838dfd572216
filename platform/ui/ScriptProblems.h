#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What a scripted desktop service of the tests found wrong.
class TScriptProblems {
public:
    // Called with a description of each problem as it happens; a test
    // framework adapter turns it into a failure. Problems are kept as well.
    std::function<void(const QString&)> OnProblem;

    QStringList Problems() const { return FProblems; }

protected:
    void Problem(const QString& Text)
    {
        FProblems.append(Text);
        if (OnProblem)
            OnProblem(Text);
    }

private:
    QStringList FProblems;
};
