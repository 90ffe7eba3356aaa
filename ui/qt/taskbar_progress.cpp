/*
 * Broadcasts the progress as a D-Bus signal, which has no reply to wait for, so a caller learns
 * nothing of whether a dock took it.
 */
#include "ui/qt/taskbar_progress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace velmora::qt {

void showTaskbarProgress(std::size_t done, std::size_t total) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Docks match the entry to the launcher by its desktop file id.
    const QString entry =
        QStringLiteral("application://%1.desktop").arg(QGuiApplication::desktopFileName());
    QVariantMap properties;
    // With 3 of 12 done the entry carries 0.25; with a total of 0 it carries only the hidden flag,
    // and nothing is divided by zero.
    properties.insert(QStringLiteral("progress-visible"), total != 0);
    if (total != 0)
        properties.insert(QStringLiteral("progress"),
                          static_cast<double>(done) / static_cast<double>(total));
    QDBusMessage update = QDBusMessage::createSignal(
        QStringLiteral("/org/example/Velmora"), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"));
    update << entry << properties;
    bus.send(update);
}

} // namespace velmora::qt
