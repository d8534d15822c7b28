#include "gui_fixtures.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDesktopServices>
#include <QTimeZone>

namespace {

constexpr uint32_t kBootEvent = 6005;
constexpr uint32_t kShutdownEvent = 6006;
constexpr uint32_t kServiceControlEvent = 7035;

}  // namespace

uint32_t Utc(const char* text) {
    QDateTime t =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    t.setTimeZone(QTimeZone::utc());
    return static_cast<uint32_t>(t.toSecsSinceEpoch());
}

ScriptedSource::Entry Boot(const char* utc) { return {kBootEvent, Utc(utc), "N/A"}; }
ScriptedSource::Entry Shutdown(const char* utc) { return {kShutdownEvent, Utc(utc), "N/A"}; }
ScriptedSource::Entry Login(const char* utc, std::string user) {
    return {kServiceControlEvent, Utc(utc), std::move(user)};
}

LogEntries FiveSessionLog() {
    return {
        Login("2024-03-10 08:01:00", "alice"), Boot("2024-03-10 08:00:00"),
        Shutdown("2024-03-09 18:00:00"),       Login("2024-03-09 09:05:00", "bob"),
        Boot("2024-03-09 09:00:00"),           Login("2024-03-08 10:02:00", "alice"),
        Boot("2024-03-08 10:00:00"),           Shutdown("2024-03-07 23:00:00"),
        Boot("2024-03-07 20:00:00"),           Shutdown("2024-03-06 18:00:00"),
    };
}

TFormVantor::SourceFactory ScriptedLogs::factory() {
    return [this] {
        const std::size_t i =
            std::min<std::size_t>(static_cast<std::size_t>(calls_), logs_.size() - 1);
        ++calls_;
        return std::make_unique<ScriptedSource>(logs_[i]);
    };
}

OpenedUrls::OpenedUrls() {
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
}

OpenedUrls::~OpenedUrls() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void OpenedUrls::open(const QUrl& url) { urls.push_back(url); }

std::vector<QString> ColumnTexts(const QAbstractItemModel& model, int column) {
    std::vector<QString> texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.push_back(model.index(row, column).data().toString());
    }
    return texts;
}
