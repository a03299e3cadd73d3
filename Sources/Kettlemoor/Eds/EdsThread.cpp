#include "Kettlemoor/Eds/EdsThread.hpp"

#include <gio/gio.h>

namespace kettlemoor::eds {

EdsThread::EdsThread()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)), cancellable_(g_cancellable_new()) {
    thread_ = std::thread([this] {
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        // What the last work left behind (unreferenced objects' idle callbacks) runs here.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    });
}

EdsThread::~EdsThread() {
    g_cancellable_cancel(cancellable_);
    post([this] { g_main_loop_quit(loop_); });
    thread_.join();
    g_object_unref(cancellable_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void EdsThread::post(std::function<void()> work) {
    // An idle source rather than g_main_context_invoke, which would run work at once when posted
    // from the thread itself: posted work always runs in the order it was posted.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, context_);
    g_source_unref(source);
}

}  // namespace kettlemoor::eds
