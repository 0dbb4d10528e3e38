// The help as the user reads it: a page for every topic the program opens,
// a picture of every screen, links that lead somewhere, no page that says a
// part of the program is missing, and F1 on every screen showing its page.
#include "OfficeScreens.h"
#include "ui/HelpKey.h"

#include <QApplication>
#include <QDirIterator>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <set>

namespace {

QString Resource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList Pages() {
    QStringList pages;
    QDirIterator it(":/help", {"*.html"}, QDir::Files);
    while (it.hasNext()) pages << it.next();
    pages.sort();
    return pages;
}

// The page as the help window shows it, without the markup.
QString PlainText(const QString& page) {
    QTextDocument document;
    document.setHtml(Resource(page));
    return document.toPlainText();
}

bool KnownTopic(int topic) {
    return std::find(help::kAllTopics.begin(), help::kAllTopics.end(), topic) != help::kAllTopics.end();
}

} // namespace

TEST(HelpPages, EveryTopicTheProgramOpensHasAPageAndEveryPageATopic) {
    for (int topic : help::kAllTopics)
        EXPECT_TRUE(QFile::exists(QString(":/help/%1.html").arg(topic))) << "no page for topic " << topic;
    for (const help::ScreenTopic& screen : help::kScreenTopics)
        EXPECT_TRUE(KnownTopic(screen.topic)) << screen.screen;
    const QStringList pages = Pages();
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        bool number = false;
        const int topic = QFileInfo(page).baseName().toInt(&number);
        EXPECT_TRUE(number && KnownTopic(topic)) << page.toStdString() << " is no topic the program opens";
    }
}

// Topics are opened by their names in app/HelpTopics.h, so that the list the
// test above checks is the list of every topic the program opens.
TEST(HelpPages, TheProgramNamesEveryTopicItOpens) {
    const QRegularExpression literal(
        R"((ShowHelpTopic|showTopic|ShowTopic)\(\s*\d|[hH]elpTopic\s*=\s*[1-9]|"Error Reading [^"]*",\s*\d)");
    QDirIterator it(QString(TOLVANE_SOURCE_DIR) + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        const QStringList lines = Resource(path).split('\n');
        for (int n = 0; n < lines.size(); ++n)
            EXPECT_FALSE(literal.match(lines[n]).hasMatch())
                << path.toStdString() << ":" << n + 1 << ": " << lines[n].trimmed().toStdString();
    }
    EXPECT_GT(files, 100) << "the sources were not found";
}

// A user guide describes the program as it is.
TEST(HelpPages, NoPageSaysAPartIsMissing) {
    const QRegularExpression missing(
        R"(not available|not (been )?built|not yet|isn't there yet|cannot [^.]* yet)",
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& page : Pages()) {
        const QString text = PlainText(page);
        for (const QString& sentence : text.split(QRegularExpression(R"((?<=[.!?:])\s+|\n)")))
            EXPECT_FALSE(missing.match(sentence).hasMatch())
                << page.toStdString() << ": " << sentence.toStdString();
    }
}

TEST(HelpPages, LinksAndPicturesLeadSomewhere) {
    const QRegularExpression link(R"re(href="(\d+)\.html")re"), picture(R"re(src="([^"]+)")re");
    for (const QString& page : Pages()) {
        const QString html = Resource(page);
        EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFile::exists(":/help/" + target + ".html"))
                << page.toStdString() << " -> " << target.toStdString();
        }
        for (auto m = picture.globalMatch(html); m.hasNext();) {
            const QString source = m.next().captured(1);
            EXPECT_FALSE(QImage(":/help/" + source).isNull())
                << page.toStdString() << " -> " << source.toStdString();
        }
    }
}

// Each screen's page shows its picture (the USPS check's notice, shown for
// the seconds of a request, has none).
TEST(HelpPages, EveryScreensPageShowsItsPicture) {
    for (const help::ScreenTopic& screen : help::kScreenTopics) {
        if (QString(screen.screen) == "frmUSPS") continue;
        const QString html = Resource(QString(":/help/%1.html").arg(screen.topic));
        EXPECT_TRUE(html.contains(QString("src=\"images/%1.png\"").arg(screen.screen)))
            << "topic " << screen.topic << " shows no picture of " << screen.screen;
    }
}

// The questions of a new office, answered on the How Do I page.
TEST(HelpPages, HowDoIAnswersANewOffice) {
    const QString text = PlainText(QString(":/help/%1.html").arg(help::kHowDoI));
    for (const char* question :
         {"Set up the first envelope", "Share the database between workstations", "Calibrate a printer",
          "Move addresses in from a spreadsheet", "Print a batch of envelopes"})
        EXPECT_TRUE(text.contains(question, Qt::CaseInsensitive)) << question;
}

TEST_F(Office, F1OnEveryScreenShowsItsPage) {
    const std::unique_ptr<QObject> key = InstallHelpKey(*qApp, t.services);
    std::set<QString> pressed;
    ForEachScreen([&](QWidget& screen, const QString& name) {
        screen.show();
        QApplication::setActiveWindow(&screen);
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != &screen) focus = &screen;
        t.help.topics.clear();
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_EQ(screen.objectName(), name);
        int expected = 0;
        for (const help::ScreenTopic& known : help::kScreenTopics)
            if (name == QLatin1String(known.screen)) expected = known.topic;
        EXPECT_NE(expected, 0) << name.toStdString() << " has no topic";
        EXPECT_EQ(t.help.topics, std::vector<int>{expected}) << name.toStdString();
        pressed.insert(name);
        screen.hide();
    });
    for (const help::ScreenTopic& screen : help::kScreenTopics)
        if (QString(screen.screen) != "frmUSPS") {
            EXPECT_TRUE(pressed.count(screen.screen)) << screen.screen;
        }
}

// A message box or file dialog shows the page of the screen it came from.
TEST(HelpKey, AWindowWithoutATopicTakesItsScreens) {
    QDialog screen;
    screen.setObjectName("frmFileLocations");
    QMessageBox box(&screen);
    EXPECT_EQ(HelpTopicFor(&box), help::kFileLocations);
    QWidget stray;
    EXPECT_EQ(HelpTopicFor(&stray), 0);
}
