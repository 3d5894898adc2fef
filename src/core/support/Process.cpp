/*
 * Runs programs through GLib from an argument vector, without a shell, either blocking until the
 * program ends or returning at once and reporting the exit later. Both ways turn the raw wait
 * status into a single number with the same helper. The later report comes from a child watch on
 * the default main context, so it arrives only while that main loop runs.
 */
#include "core/support/Process.h"

#include <glib.h>
#include <sys/wait.h>

#include <memory>

namespace wayfend {

namespace {

constexpr int kSignalStatusBase = 128;

// GLib takes the argument vector as mutable texts; the strings stay owned by the command.
std::vector<gchar*> ArgumentVector(const std::vector<std::string>& command)
{
    std::vector<gchar*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& argument : command)
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int ExitStatusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    // A program ended by signal 9 gives 137, as a shell would report it.
    if (WIFSIGNALED(waitStatus))
        return kSignalStatusBase + WTERMSIG(waitStatus);
    return waitStatus;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& command, const ProcessOptions& options)
{
    ProcessResult result;
    if (command.empty())
        return result;
    std::vector<gchar*> argv = ArgumentVector(command);
    // g_environ_setenv takes over the list it is given and returns its replacement, so only the
    // result is freed. The change reaches the child alone; a null environment makes it inherit
    // this process's.
    g_auto(GStrv) environment = options.cLocale ? g_environ_setenv(g_get_environ(), "LC_ALL", "C", TRUE) : nullptr;
    g_autofree gchar* out = nullptr;
    g_autofree gchar* err = nullptr;
    gint waitStatus = 0;
    result.started = g_spawn_sync(nullptr, argv.data(), environment, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
        options.captureOutput ? &out : nullptr, options.captureOutput ? &err : nullptr, &waitStatus, nullptr);
    if (!result.started)
        return result;
    result.exitStatus = ExitStatusOf(waitStatus);
    result.out = out ? out : "";
    result.err = err ? err : "";
    return result;
}

bool StartProcess(const std::vector<std::string>& command, std::function<void(int exitStatus)> onExit)
{
    if (command.empty())
        return false;
    std::vector<gchar*> argv = ArgumentVector(command);
    GPid pid = 0;
    // Without DO_NOT_REAP_CHILD GLib would detach the child, and the watch below could not collect
    // its status.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
    if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, nullptr))
        return false;
    using ExitHandler = std::function<void(int)>;
    // The handler is copied to the heap because it must outlive this call; the last argument
    // deletes it once the watch is removed.
    g_child_watch_add_full(
        G_PRIORITY_DEFAULT, pid,
        [](GPid child, gint waitStatus, gpointer data) {
            g_spawn_close_pid(child);
            if (const auto& handler = *static_cast<ExitHandler*>(data))
                handler(ExitStatusOf(waitStatus));
        },
        new ExitHandler(std::move(onExit)), [](gpointer data) { delete static_cast<ExitHandler*>(data); });
    return true;
}

}  // namespace wayfend
