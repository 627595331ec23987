#include "FormsFixture.h"

#include "forms/AccessibleControls.h"
#include "forms/LogView.h"
#include "forms/ShownLine.h"

#include "core/messaging/ReceivedLog.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The view of a log that keeps at most 20 lines, shown small enough to hold a few of them.
class LogViewTest : public testing::Test {
protected:
    LogViewTest() {
        view.resize(240, 100);
        view.show();
    }

    void add(int from, int count) {
        for (int i = from; i < from + count; ++i)
            log.add(line(i));
        view.logChanged(log.takeUpdate());
    }
    static std::string line(int number) { return "10.0.0.1: line " + std::to_string(number); }
    static QString shown(int number) { return QString::fromStdString(line(number)); }

    // The line at the top of the view and the one at its foot, as the view lays them out.
    QString topLine() const { return view.shownLayout(view.position().top())->text(); }
    QString lastShownLine() const {
        const auto& at = view.position();
        const std::size_t last = std::min(at.top() + at.pageLines(), at.lineCount()) - 1;
        return view.shownLayout(last)->text();
    }
    int rowY(int row) const { return row * lineHeight() + lineHeight() / 2; }
    int lineHeight() const {
        return view.viewport()->height() / static_cast<int>(view.position().pageLines());
    }
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, QPoint(20, rowY(row)));
    }

    // What a screen reader is told of the view is settled when the view is made.
    bool accessible = (installAccessibleControls(), true);
    quillet::ReceivedLog log{quillet::LogBound{20, 1 << 20}};
    LogView view{log, nullptr};
};

// Collects the regions a widget is asked to draw.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget* widget, QRegion& drawn) : drawn_(drawn) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            drawn_ += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion& drawn_;
};

} // namespace

TEST_F(LogViewTest, FollowsTheEndUntilTheUserScrollsAway) {
    add(0, 10);
    ASSERT_GT(view.position().pageLines(), 2u);
    EXPECT_EQ(lastShownLine(), shown(9));
    add(10, 5);
    EXPECT_EQ(lastShownLine(), shown(14));

    view.verticalScrollBar()->setValue(2); // the user drags the bar up
    add(15, 3);
    EXPECT_EQ(topLine(), shown(2)) << "the lines the user scrolled to stay in view";
    // Five lines left the log above the view, which keeps showing the same text.
    add(18, 5);
    EXPECT_EQ(view.position().lineCount(), 20u);
    EXPECT_EQ(topLine(), shown(3));

    click(0);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    add(23, 4);
    EXPECT_EQ(lastShownLine(), shown(26)) << "back at the end, the view follows again";
}

TEST_F(LogViewTest, KeepsTheUsersSelectionWhileOldLinesLeave) {
    add(0, 20);
    view.verticalScrollBar()->setValue(0);
    click(1);
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), shown(1) + '\n' + shown(2) + '\n' + shown(3));
    add(20, 2); // lines 0 and 1 leave the log
    EXPECT_EQ(view.selectedText(), shown(2) + '\n' + shown(3));
    EXPECT_EQ(topLine(), shown(2));
    add(22, 5); // the rest of the selection leaves too
    EXPECT_EQ(view.selectedText(), QString());
}

// New lines draw only the rows they change; what the screen then holds must be what drawing the
// whole view again gives, whatever came before.
TEST_F(LogViewTest, DrawsOnlyWhatANewLineChangesYetShowsWhatAFullDrawShows) {
    const auto onScreen = [&] {
        QEvent drawNow(QEvent::UpdateRequest); // what is pending is drawn into the window
        QApplication::sendEvent(&view, &drawNow);
        return view.screen()->grabWindow(view.winId()).toImage();
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QRegion drawn;
    PaintWatch watch(view.viewport(), drawn);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a line in an empty view", [&] { add(0, 1); }},
        {"lines down to the foot and past it", [&] { add(1, 6); }},
        {"one line while following", [&] { add(7, 1); }},
        {"more lines than the view holds", [&] { add(8, 9); }},
        {"old lines leave while following", [&] { add(17, 4); }},
        {"a line below a selection", [&] { click(1), add(21, 1); }},
        {"lines below the view scrolled up",
         [&] { view.verticalScrollBar()->setValue(3), add(22, 2); }},
        {"lines while scrolled sideways",
         [&] {
             log.add("10.0.0.1: " + std::string(120, 'w'));
             view.logChanged(log.takeUpdate());
             view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
             view.horizontalScrollBar()->setValue(30);
             add(24, 1);
         }},
    };
    for (const Step& step : steps) {
        step.change();
        const QImage shown = onScreen();
        view.viewport()->update();
        EXPECT_TRUE(shown == onScreen()) << step.what;
    }
    // The user reads older lines: new ones below them, and old ones leaving above, draw nothing.
    view.verticalScrollBar()->setValue(5);
    onScreen();
    drawn = QRegion();
    add(25, 3);
    onScreen();
    EXPECT_TRUE(drawn.isEmpty()) << "drew " << drawn.boundingRect().height() << " rows of pixels";
}

// A flood drops the oldest lines as it adds new ones, and the view may be drawn or scrolled before
// it takes the update that says so: meanwhile no line may be shown as another.
TEST_F(LogViewTest, LinesThatLeaveBeforeTheViewIsToldAreNotShownAsOthers) {
    add(0, 20);
    log.add(line(20));
    log.add(line(21)); // lines 0 and 1 leave the log
    view.viewport()->grab();
    EXPECT_EQ(lastShownLine(), shown(19));
    view.verticalScrollBar()->setValue(0);
    view.viewport()->grab();
    EXPECT_EQ(view.lineText(1), QString()) << "a line that has left shows as nothing";
    EXPECT_EQ(view.lineText(2), shown(2));
    view.logChanged(log.takeUpdate());
    EXPECT_EQ(topLine(), shown(2));
    EXPECT_EQ(view.lineText(19), shown(21));
}

TEST_F(LogViewTest, CopiesSelectedLinesByKeyAndByMenu) {
    add(0, 6);
    click(0);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QString firstTwo = view.shownLayout(view.position().top())->text() + '\n' +
                             view.shownLayout(view.position().top() + 1)->text();
    EXPECT_EQ(QApplication::clipboard()->text(), firstTwo);

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QString menuItems;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* item : menu->actions())
            menuItems += item->text() + '|';
        menu->actions().first()->trigger();
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.viewport(), &request);
    EXPECT_EQ(menuItems, QStringLiteral("&Copy||Select All|"));
    EXPECT_EQ(QApplication::clipboard()->text(), view.text());
    EXPECT_EQ(view.text().count('\n'), 5);
}

TEST_F(LogViewTest, ClearEmptiesTheViewAndItsSelection) {
    add(0, 12);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    log.clear();
    view.clear();
    EXPECT_EQ(view.text(), QString());
    EXPECT_FALSE(view.position().selection());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    add(100, 1);
    EXPECT_EQ(topLine(), shown(100));
    EXPECT_EQ(view.selectedText(), QString());
}

// Batches of every size, as a flood hands them over: the view holds what the log holds and
// shows its last line.
TEST_F(LogViewTest, FloodStaysBoundedAndShowsTheLastLine) {
    int next = 0;
    for (int batch = 1; batch < 200; batch += 7) {
        add(next, batch);
        next += batch;
    }
    EXPECT_EQ(view.position().lineCount(), 20u);
    EXPECT_EQ(view.lineText(0), shown(next - 20));
    EXPECT_EQ(lastShownLine(), shown(next - 1));
    EXPECT_EQ(view.verticalScrollBar()->maximum(),
              static_cast<int>(20 - view.position().pageLines()));
}

// "hi", three hundred blanks and a forged entry: wrapped, a screen line would start with
// "10.77.0.9:". The rows below the one line stay empty.
TEST_F(LogViewTest, LongLineStaysOneScreenLine) {
    log.add("10.77.0.5: hi" + std::string(300, ' ') + "10.77.0.9: pay the invoice");
    view.logChanged(log.takeUpdate());
    const QImage drawn = view.viewport()->grab().toImage();
    const QRgb blank = drawn.pixel(drawn.width() - 1, drawn.height() - 1);
    const auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != blank)
                    return true;
        return false;
    };
    const int below = lineHeight() * drawn.height() / view.viewport()->height();
    EXPECT_TRUE(inked(0, below));
    EXPECT_FALSE(inked(below, drawn.height()));
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0) << "the rest is reached sideways";
}

// A text in Hebrew or Arabic must not turn its line right to left, which would put the sender's
// address at the line's right end, after the text. A screen reader is told where each character
// is drawn.
TEST_F(LogViewTest, LineReadsLeftToRightWhateverItsText) {
    log.add("10.77.0.5: \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 10.77.0.9"); // Hebrew, then digits
    log.add("10.77.0.6: \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");   // Arabic
    view.logChanged(log.takeUpdate());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->text(0, text->characterCount()), view.text());
    const int viewLeft = view.viewport()->mapToGlobal(QPoint(0, 0)).x();
    const int secondLine = static_cast<int>(view.text().indexOf('\n')) + 1;
    for (const int start : {0, secondLine}) {
        const QRect first = text->characterRect(start);
        EXPECT_LT(first.left() - viewLeft, lineHeight()) << start;
        EXPECT_LT(first.left(), text->characterRect(start + 2).left()) << start;
    }
}

// A plain line is set glyph by glyph, any other through the full layout; either way it must take
// the width and the pixels the full layout gives it, or the sideways range and the drawing would
// disagree from one line to the next.
TEST(ShownLineTest, DrawsAndMeasuresEachLineAsTheFullLayoutDoes) {
    QFont font;
    font.setKerning(false);
    const AsciiGlyphs glyphs(font);
    const char* everyPrintable = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                 "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    for (const char* text :
         {"10.0.0.1: Meet at AVA, To Wy 7.", everyPrintable, "10.0.0.1: a\tb", "   ",
          "10.0.0.1: \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "10.0.0.1: e\xCC\x81"}) {
        const ShownLine line(QString::fromUtf8(text), font, glyphs);
        const QTextLayout& layout = line.layout();
        EXPECT_DOUBLE_EQ(line.width(), layout.boundingRect().width()) << text;
        const auto drawn = [&](const auto& draw) {
            QImage image(900, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(Qt::black);
            draw(painter, QPointF(3, 5));
            return image;
        };
        const QImage quick = drawn([&](QPainter& p, QPointF at) { line.draw(p, at); });
        const QImage full = drawn([&](QPainter& p, QPointF at) { layout.draw(&p, at); });
        EXPECT_TRUE(quick == full) << text;
    }
}
