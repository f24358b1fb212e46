// Views of text boxes, masked edit boxes and rich text boxes. The model owns the text: the
// widgets only show it, the keys go to the model (KeyRouter), and a click tells the model where
// the caret or the selection went.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/text_controls.h"

namespace qtview {

namespace {

// Qt shows "\r\n" as one line break; the model counts it as two characters.
int ShownIndex(const QString& original, int characterIndex) {
    // A pair counts as folded only when both of its characters lie before the index. In "a\r\nb"
    // the index 3, just before "b", becomes 2; the index 2, between "\r" and "\n", also gives 2,
    // so a caret inside a pair lands after the break.
    const int end = Utf16Index(original, characterIndex);
    int folded = 0;
    for (int i = 0; i + 1 < end; ++i) {
        if (original[i] == '\r' && original[i + 1] == '\n') ++folded;
    }
    return end - folded;
}

// The reverse of ShownIndex: steps through the original text, taking "\r\n" as one shown position
// and a lone "\r" or "\n" as one each. In "a\r\nb" shown index 2 takes one step of 1 and one of 2
// and gives 3. An index past the end stops at the end of the text.
int ModelIndex(const QString& original, int shownIndex) {
    int shown = 0;
    qsizetype i = 0;
    while (i < original.size() && shown < shownIndex) {
        i += (original[i] == '\r' && i + 1 < original.size() && original[i + 1] == '\n') ? 2 : 1;
        ++shown;
    }
    return CharacterIndex(original, static_cast<int>(i));
}

Qt::Alignment AlignmentOf(ui::Align align) {
    switch (align) {
        case ui::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case ui::Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ui::Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Calls fn when the left button is released over the widget (after Qt has moved the caret and
// made the selection), and swallows the middle button, which would paste behind the model's back.
class ReleaseFilter final : public QObject {
public:
    // The widget is the parent, so Qt deletes the filter along with it. The callbacks passed in
    // below capture their view, so the view must stay alive as long as mouse events can reach the
    // widget.
    ReleaseFilter(QWidget* widget, std::function<void()> fn) : QObject(widget), fn_(std::move(fn)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick) {
            return false;
        }
        // The cast relies on the type check above, which lets only mouse button events through.
        const auto& me = static_cast<QMouseEvent&>(*event);
        // Returning true keeps the press, the release and the double click of the middle button
        // from the widget. Left button events go on to Qt, because fn_ only reads the caret and
        // selection and Qt still has to handle the event.
        if (me.button() == Qt::MiddleButton) return true;
        if (type == QEvent::MouseButtonRelease && me.button() == Qt::LeftButton) fn_();
        return false;
    }

private:
    std::function<void()> fn_;
};

// The context menu and dropped text would both change the widget's text directly, without the
// model knowing, so both are turned off.
void PrepareEditor(QWidget* w) {
    w->setContextMenuPolicy(Qt::NoContextMenu);
    w->setAcceptDrops(false);
    w->setFocusPolicy(Qt::StrongFocus);
}

class TextBoxView final : public ControlView {
public:
    TextBoxView(ui::TextBox& box, ViewContext& ctx, QWidget* parent)
        : ControlView(box, ctx), box_(box), multiLine_(box.MultiLine()) {
        if (multiLine_) {
            multi_ = new QPlainTextEdit(parent);
            PrepareEditor(multi_);
            // The filter sits on the viewport because a scroll area gets its mouse events there,
            // not on the outer widget.
            new ReleaseFilter(multi_->viewport(), [this] { ClickedAt(multi_->textCursor()); });
        } else {
            line_ = new QLineEdit(parent);
            PrepareEditor(line_);
            new ReleaseFilter(line_, [this] { LineClicked(); });
        }
    }
    QWidget* Widget() const override {
        return multi_ != nullptr ? static_cast<QWidget*>(multi_) : line_;
    }
    // The kind of widget is chosen once in the constructor. When the model's MultiLine changes,
    // this view can't follow and reports that it no longer fits.
    bool Fits() const override { return box_.MultiLine() == multiLine_; }

private:
    // The text as displayed, before line breaks are folded. With a password character "*" and a
    // length of 5 it is "*****", so line breaks in the real text don't appear, and positions must
    // be converted against this string, not against box_.Text().
    QString Shown() const {
        if (box_.PasswordChar().empty()) return ToQString(box_.Text());
        return ToQString(box_.PasswordChar()).repeated(box_.Length());
    }

    void ApplyKind() override {
        const QString shown = Shown();
        const bool border = box_.BorderStyle() != ui::Border::None;
        if (line_ != nullptr) {
            // setText moves the caret to the end and drops the selection, so it runs only on a
            // real change, and the caret and selection are set after it.
            if (line_->text() != shown) line_->setText(shown);
            line_->setAlignment(AlignmentOf(box_.Alignment()));
            line_->setFrame(border);
            const int start = Utf16Index(shown, box_.SelStart());
            const int end = Utf16Index(shown, box_.SelStart() + box_.SelLength());
            if (end > start) {
                line_->setSelection(start, end - start);
            } else {
                line_->setCursorPosition(start);
            }
        } else {
            // toPlainText returns breaks as "\n". Compared with the unfolded text, a box with
            // "\r\n" would always look changed and be refilled on every apply, losing its scroll
            // position.
            const QString folded = NormalizeBreaks(shown);
            if (multi_->toPlainText() != folded) multi_->setPlainText(folded);
            multi_->setFrameStyle(border ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
            // Bit 1 is the horizontal bar and bit 2 the vertical one. A value of 2 shows only the
            // vertical bar and wraps lines; 3 shows both and doesn't wrap.
            const int bars = box_.ScrollBars();
            multi_->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
            multi_->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAlwaysOn
                                                          : Qt::ScrollBarAlwaysOff);
            // Without a horizontal scroll bar the classic box breaks lines at its width.
            multi_->setLineWrapMode((bars & 1) ? QPlainTextEdit::NoWrap
                                               : QPlainTextEdit::WidgetWidth);
            // textCursor returns a copy, so nothing moves until setTextCursor. The first
            // setPosition sets anchor and caret, the second moves only the caret. In "a\r\nb",
            // SelStart 3 with SelLength 1 selects 2 to 3, the "b".
            QTextCursor cursor = multi_->textCursor();
            cursor.setPosition(ShownIndex(shown, box_.SelStart()));
            cursor.setPosition(ShownIndex(shown, box_.SelStart() + box_.SelLength()),
                               QTextCursor::KeepAnchor);
            multi_->setTextCursor(cursor);
        }
        ApplyColors(false);
    }

    void LineClicked() {
        // After a drag the caret may be at either end of the selection, so the selection's own
        // start is used when there is one.
        const int start =
            line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        const int length = static_cast<int>(line_->selectedText().size());
        const QString shown = line_->text();
        // Both ends are converted and then subtracted, because the length from Qt counts UTF-16
        // units, not characters.
        ClickedAt(CharacterIndex(shown, start),
                  CharacterIndex(shown, start + length) - CharacterIndex(shown, start));
    }
    void ClickedAt(const QTextCursor& cursor) {
        const QString original = Shown();
        // selectionStart is never after selectionEnd, whichever way the mouse was dragged, so the
        // length can't be negative.
        const int start = ModelIndex(original, cursor.selectionStart());
        const int end = ModelIndex(original, cursor.selectionEnd());
        ClickedAt(start, end - start);
    }
    // A click into the box: the model's click (focus, caret to the end), then the caret or the
    // selection where the person put it.
    void ClickedAt(int start, int length) {
        // The positions are passed by value, so the posted function doesn't read the widget again.
        // ClickByUser has to come first, or its caret move would override the clicked position.
        PostInput([this, start, length] {
            box_.ClickByUser();
            box_.SetSelStart(start);
            box_.SetSelLength(length);
        });
    }

    ui::TextBox& box_;
    const bool multiLine_;
    // Exactly one of these two is set, according to multiLine_.
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

class MaskEdBoxView final : public ControlView {
public:
    MaskEdBoxView(ui::MaskEdBox& box, ViewContext& ctx, QWidget* parent)
        : ControlView(box, ctx), box_(box), widget_(new QLineEdit(parent)) {
        PrepareEditor(widget_);
        new ReleaseFilter(widget_, [this] {
            // Read at the moment of release, outside the posted function. Only the caret is passed
            // on; a selection made with the mouse is not sent to the model.
            const int pos = CharacterIndex(widget_->text(), widget_->cursorPosition());
            PostInput([this, pos] {
                box_.ClickByUser();
                box_.SetSelStart(pos);
            });
        });
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        const QString shown = ToQString(box_.Text());
        if (widget_->text() != shown) widget_->setText(shown);
        widget_->setFrame(box_.BorderStyle() != ui::Border::None);
        widget_->setCursorPosition(Utf16Index(shown, box_.SelStart()));
        ApplyColors(false);
    }
    ui::MaskEdBox& box_;
    QLineEdit* widget_;
};

// The output window: coloured runs. Appending, the usual case, adds only the new text.
class RichTextBoxView final : public ControlView {
public:
    RichTextBoxView(ui::RichTextBox& box, ViewContext& ctx, QWidget* parent)
        : ControlView(box, ctx), box_(box), widget_(new QTextEdit(parent)) {
        PrepareEditor(widget_);
        widget_->setReadOnly(true);
        // Without this each appended piece of output would also be kept in the undo history.
        widget_->setUndoRedoEnabled(false);
        widget_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        const std::vector<ui::TextRun>& runs = box_.Runs();
        // A separate cursor on the document, so moving it to the end leaves the widget's own
        // cursor where it is.
        QTextCursor cursor(widget_->document());
        cursor.movePosition(QTextCursor::End);
        // AppendTail inserts nothing before all its comparisons have passed, so a false result
        // means the document is unchanged and can be rebuilt from all runs.
        if (!AppendTail(runs, cursor)) {
            widget_->document()->clear();
            cursor = QTextCursor(widget_->document());
            for (const ui::TextRun& run : runs) Insert(cursor, run, run.text);
        }
        // Must come after the update, since AppendTail compares the new runs with the previous
        // ones.
        shown_ = runs;
        const int bars = box_.ScrollBars();
        widget_->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
        widget_->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
        widget_->setFrameStyle(box_.BorderStyle() != ui::Border::None
                                   ? QFrame::StyledPanel | QFrame::Sunken
                                   : QFrame::NoFrame);
        // The output follows the caret; code that appends puts it at the end first.
        if (box_.SelStart() >= box_.Length()) {
            QScrollBar* bar = widget_->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        ApplyColors(false);
    }

    // True when runs only add to what is shown; then the new text is appended at the cursor.
    bool AppendTail(const std::vector<ui::TextRun>& runs, QTextCursor& cursor) {
        // Nothing shown yet, or fewer runs than before, means a rebuild. This check also keeps the
        // subtraction below from wrapping around.
        if (shown_.empty() || runs.size() < shown_.size()) return false;
        const std::size_t last = shown_.size() - 1;
        for (std::size_t i = 0; i < last; ++i) {
            if (!(runs[i] == shown_[i])) return false;
        }
        // The last shown run may have grown while keeping its colour and weight: "ab" becoming
        // "abcd" inserts only "cd". If its text got shorter or differs at the start, the compare
        // fails and everything is rebuilt.
        const ui::TextRun& before = shown_[last];
        const ui::TextRun& now = runs[last];
        if (now.color != before.color || now.bold != before.bold ||
            now.text.compare(0, before.text.size(), before.text) != 0) {
            return false;
        }
        Insert(cursor, now, now.text.substr(before.text.size()));
        for (std::size_t i = last + 1; i < runs.size(); ++i) Insert(cursor, runs[i], runs[i].text);
        return true;
    }

    static void Insert(QTextCursor& cursor, const ui::TextRun& run, const std::string& text) {
        // Reached when the last run hasn't changed and its tail is empty.
        if (text.empty()) return;
        // Colour and weight are both set for each run, so text never takes them over from the run
        // before it.
        QTextCharFormat format;
        format.setForeground(ToQColor(run.color));
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        cursor.insertText(NormalizeBreaks(ToQString(text)), format);
    }

    ui::RichTextBox& box_;
    QTextEdit* widget_;
    // A copy of the runs as last applied, which must match what the document holds.
    std::vector<ui::TextRun> shown_;
};

}  // namespace

// The view keeps a reference to the model object, so that object must outlive it.
std::unique_ptr<ControlView> MakeTextBoxView(ui::TextBox& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<TextBoxView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeMaskEdBoxView(ui::MaskEdBox& c, ViewContext& ctx,
                                               QWidget* parent) {
    return std::make_unique<MaskEdBoxView>(c, ctx, parent);
}
// A new view has no shown runs, so its first apply takes the rebuild path.
std::unique_ptr<ControlView> MakeRichTextBoxView(ui::RichTextBox& c, ViewContext& ctx,
                                                 QWidget* parent) {
    return std::make_unique<RichTextBoxView>(c, ctx, parent);
}

}  // namespace qtview
