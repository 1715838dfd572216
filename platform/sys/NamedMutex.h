#pragma once

#include <QString>

// A named lock shared by the processes of this user, held until this process
// ends: an flock on a file of the user's runtime folder ($XDG_RUNTIME_DIR,
// otherwise a private folder under the temporary folder). The kernel drops
// the lock when the holder dies, however it dies.

// The lock file that stands for the name (the folder is not created).
QString NamedMutexFile(const QString& name);

// Takes the lock without waiting. 0 with owned set, or an errno when the lock
// file cannot be made. A name this process already holds gives owned true.
int SysTakeNamedMutex(const QString& name, bool& owned);
