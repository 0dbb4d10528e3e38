/*
 * Lets the user pick a face, size, styles and colour for one font and copies them into the
 * referenced FontSpec only on OK. The font list holds the system's Latin families in
 * case-insensitive order. The size text and the scroll bar mirror each other. The colour combo
 * holds the named colours plus a last "Custom" entry, whose stored value the three RGB boxes
 * rewrite. Changes end in DrawSample, which repaints the white sample box and the label under it.
 * The m_filling flag is set while code fills widgets, so sample drawing and custom-colour updates
 * wait until the filling is done.
 */
#include "envelope/screens/frmFonts.h"

#include "envelope/FontChoices.h"
#include "platform/Services.h"
#include "ui/CListSearch.h"
#include "ui/ComboStepKeys.h"
#include "ui/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// The white sample box: the chosen font's sample text, centred where it fits.
class FontSample : public QWidget {
public:
    explicit FontSample(QWidget* parent) : QWidget(parent) {
        setObjectName("picSample");
        setMinimumSize(300, 80);
    }
    void Show(const QFont& font, const QColor& color, const QString& text) {
        m_font = font;
        m_color = color;
        m_text = text;
        update();
    }
    void Clear() {
        m_text.clear();
        update();
    }
    const QString& Text() const { return m_text; }
    const QFont& SampleFont() const { return m_font; }
    const QColor& SampleColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // With no text, as after Clear(), only the white background is drawn.
        if (m_text.isEmpty()) return;
        p.setFont(m_font);
        p.setPen(m_color);
        const QSize size = p.fontMetrics().size(Qt::TextSingleLine, m_text);
        // Text wider or taller than the box starts at its left or top edge instead of being
        // centred; e.g. a 200-pixel line in a 300-pixel box starts at x = 50, a 350-pixel one at x
        // = 0.
        const int x = size.width() <= width() ? (width() - size.width()) / 2 : 0;
        const int y = size.height() <= height() ? (height() - size.height()) / 2 : 0;
        p.drawText(QRect(QPoint(x, y), size), Qt::TextSingleLine, m_text);
    }

private:
    QFont m_font;
    QColor m_color;
    QString m_text;
};

namespace {

// Each list item carries its FontType as an int under this role; DrawSample reads it back for the
// label suffix.
constexpr int kTypeRole = Qt::UserRole;

// The font list sorts without regard to case, as the list search expects.
class FontItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // With sorting enabled, QListWidget sorts by this comparison, so letter case does not change a
    // family's place in the list.
    bool operator<(const QListWidgetItem& other) const override {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

QColor ToQColor(quint32 color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

} // namespace

frmFonts::frmFonts(int fontSet, FontSpec& font, const platform::Services& services, QWidget* parent)
    : QDialog(parent), m_fontSet(fontSet), m_font(font) {
    setObjectName("frmFonts");
    setWindowTitle("Font Selection");
    setModal(true);

    lstFonts = new QListWidget(this);
    lstFonts->setObjectName("lstFonts");
    lstFonts->setSortingEnabled(true);
    m_search = new CListSearch([&services] { services.Beep(); });
    // Giving the search object the dialog as parent makes the dialog delete it.
    m_search->setParent(this);
    m_search->SetClient(lstFonts);

    auto* lblSize = new QLabel("&Size:", this);
    txtSize = new QLineEdit(this);
    txtSize->setObjectName("txtSize");
    // Three characters cover every size up to the scroll bar's top value of 120.
    txtSize->setMaxLength(3);
    txtSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lblSize->setBuddy(txtSize);
    vsbSize = new QScrollBar(Qt::Vertical, this);
    vsbSize->setObjectName("vsbSize");
    vsbSize->setRange(1, 120);
    // Inverted so the larger sizes sit at the top and dragging up enlarges the font.
    vsbSize->setInvertedAppearance(true); // 120 at the top
    vsbSize->setInvertedControls(false);

    auto* fraStyle = new QGroupBox("Style:", this);
    fraStyle->setObjectName("fraStyle");
    chkBold = new QCheckBox("&Bold", fraStyle);
    chkBold->setObjectName("chkBold");
    chkItalic = new QCheckBox("&Italic", fraStyle);
    chkItalic->setObjectName("chkItalic");
    chkUnderline = new QCheckBox("&Underlined", fraStyle);
    chkUnderline->setObjectName("chkUnderline");
    auto* styles = new QVBoxLayout(fraStyle);
    styles->addWidget(chkBold);
    styles->addWidget(chkItalic);
    styles->addWidget(chkUnderline);

    auto* fraColor = new QGroupBox("&Color", this);
    fraColor->setObjectName("fraColor");
    cboColor = new QComboBox(fraColor);
    cboColor->setObjectName("cboColor");
    ComboStepKeys::Attach(cboColor);
    lblRGB = new QLabel("&RGB:", fraColor);
    lblRGB->setObjectName("lblRGB");
    const char* names[3] = {"txtRed", "txtGreen", "txtBlue"};
    const char* tips[3] = {"Specify amount of Red (0-255)", "Specify amount of Green (0-255)",
                           "Specify amount of Blue (0-255)"};
    auto* rgb = new QHBoxLayout;
    rgb->addWidget(lblRGB);
    for (int i = 0; i < 3; ++i) {
        // Each box starts as "000"; ColorChosen puts the real amounts in during setup.
        txtRGB[i] = new QLineEdit("000", fraColor);
        txtRGB[i]->setObjectName(names[i]);
        txtRGB[i]->setMaxLength(3);
        txtRGB[i]->setToolTip(QString(tips[i]) + "\r\n\r\nPress + or - to change amounts");
        // The dialog filters key presses in these boxes for + and - stepping and for the
        // digits-only rule.
        txtRGB[i]->installEventFilter(this);
        rgb->addWidget(txtRGB[i]);
        QLineEdit* box = txtRGB[i];
        // The box is captured so the shared handler knows which amount changed.
        connect(box, &QLineEdit::textChanged, this, [this, box] { AmountChanged(box); });
    }
    lblRGB->setBuddy(txtRGB[0]);
    auto* colors = new QVBoxLayout(fraColor);
    colors->addWidget(cboColor);
    colors->addLayout(rgb);

    picSample = new FontSample(this);
    lblFont = new QLabel("Selected Font", this);
    lblFont->setObjectName("lblFont");

    cmdDefault = new QPushButton("Reset to &Default", this);
    cmdDefault->setObjectName("cmdDefault");
    cmdDefault->setAutoDefault(false);
    cmdDefault->setToolTip(DefaultFontTip(fontSet));
    connect(cmdDefault, &QPushButton::clicked, this, &frmFonts::ResetToDefault);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(lblSize);
    sizeRow->addWidget(txtSize);
    sizeRow->addWidget(vsbSize);
    sizeRow->addStretch(); // the arrows stay with their box
    auto* right = new QVBoxLayout;
    right->addLayout(sizeRow);
    right->addWidget(fraStyle);
    right->addWidget(fraColor);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(lstFonts, 1);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefault);
    buttons->addStretch();
    buttons->addLayout(OkCancelRow(this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picSample);
    layout->addWidget(lblFont);
    layout->addLayout(buttons);

    // Opening: the colours, the size and styles, then the fonts.
    m_filling = true;
    // While m_filling is set, DrawSample and AmountChanged return at once, so the sample is drawn
    // only after every widget is filled.
    for (const NamedColor& c : NamedColors()) cboColor->addItem(c.name, c.value);
    const int named = NamedColorIndex(m_font.color);
    // The Custom entry starts with the font's colour only when that colour matches no named one;
    // otherwise it holds 0 and the matching named entry is selected.
    cboColor->addItem("Custom", named < 0 ? m_font.color : 0u);
    cboColor->setCurrentIndex(named < 0 ? cboColor->count() - 1 : named);
    txtSize->setText(NormaliseFontSizeText(QString::number(m_font.size, 'f', 0)));
    chkBold->setChecked(m_font.bold);
    chkItalic->setChecked(m_font.italic);
    chkUnderline->setChecked(m_font.underline);
    FillFontList();
    m_filling = false;
    // Called after m_filling is cleared, so this lookup draws the first sample.
    SelectFontStartingWith(m_font.name);
    // Called directly to line up the scroll bar, since textChanged is not connected yet.
    SizeChanged();
    // Called directly to fill the RGB boxes and set their enabled state for the starting colour.
    ColorChosen();

    // These handlers are connected only after setup, so the explicit calls above are their only
    // runs during it.
    connect(lstFonts, &QListWidget::currentRowChanged, this, &frmFonts::DrawSample);
    connect(txtSize, &QLineEdit::textChanged, this, &frmFonts::SizeChanged);
    connect(vsbSize, &QScrollBar::valueChanged, this, [this](int value) {
        // Writing only a differing value ends the loop: the new text runs SizeChanged, which sets
        // the scroll bar under a signal blocker.
        if (txtSize->text() != QString::number(value)) txtSize->setText(QString::number(value));
    });
    for (QCheckBox* box : {chkBold, chkItalic, chkUnderline})
        connect(box, &QCheckBox::toggled, this, &frmFonts::DrawSample);
    connect(cboColor, &QComboBox::currentIndexChanged, this, &frmFonts::ColorChosen);
}

void frmFonts::FillFontList() {
    lstFonts->clear();
    // ListedFontFamilies decides which Latin families appear; with sorting on, each added item
    // lands in case-insensitive order.
    for (const QString& family : ListedFontFamilies(QFontDatabase::families(QFontDatabase::Latin))) {
        auto* item = new FontItem(family);
        // Families that scale smoothly are tagged TrueType and the rest Raster; the tag feeds the
        // label suffix.
        const FontType type =
            QFontDatabase::isSmoothlyScalable(family) ? FontType::TrueType : FontType::Raster;
        item->setData(kTypeRole, int(type));
        lstFonts->addItem(item);
    }
}

void frmFonts::SelectFontStartingWith(const QString& name) {
    const auto find = [this](const QString& start) {
        for (int i = 0; i < lstFonts->count(); ++i)
            if (lstFonts->item(i)->text().startsWith(start, Qt::CaseInsensitive)) return i;
        return -1;
    };
    int row = find(name);
    // A face that is not installed ("Arial" on Linux) is drawn in the face the
    // system puts in its place, so that one is the choice shown.
    if (row < 0 && !name.isEmpty()) row = find(QFontInfo(QFont(name)).family());
    // With no match at all the first family is chosen; an empty list leaves row -1, and DrawSample
    // then clears the sample.
    if (row < 0 && lstFonts->count() > 0) row = 0;
    lstFonts->setCurrentRow(row);
    // Called directly because setCurrentRow emits nothing when the row is unchanged, and during
    // construction the signal is not yet connected.
    DrawSample();
}

void frmFonts::SizeChanged() {
    const QString normal = NormaliseFontSizeText(txtSize->text());
    // Normalising rewrites the box; the textChanged that follows calls this method again with the
    // normal text, which then passes this check.
    if (txtSize->text() != normal) {
        txtSize->setText(normal); // comes back here once more
        return;
    }
    txtSize->setCursorPosition(int(normal.size()));
    // Blocked so the scroll bar's valueChanged does not write the text back.
    const QSignalBlocker quiet(vsbSize);
    vsbSize->setValue(normal.toInt());
    DrawSample();
}

// Each combo entry keeps its colour as a packed uint in its item data; for Custom this is whatever
// AmountChanged last stored.
quint32 frmFonts::SelectedColor() const { return cboColor->currentData().toUInt(); }

void frmFonts::ColorChosen() {
    // Custom is the last entry because the constructor appends it after the named colours.
    const bool custom = cboColor->currentIndex() == cboColor->count() - 1;
    const quint32 color = SelectedColor();
    const int parts[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
    // m_filling stops AmountChanged from writing these amounts back into the Custom entry.
    m_filling = true;
    for (int i = 0; i < 3; ++i) txtRGB[i]->setText(QString::number(parts[i]));
    m_filling = false;
    // The RGB label and boxes can be edited only for Custom; for named colours the amounts are
    // shown greyed out.
    for (QWidget* w : {static_cast<QWidget*>(lblRGB), static_cast<QWidget*>(txtRGB[0]),
                       static_cast<QWidget*>(txtRGB[1]), static_cast<QWidget*>(txtRGB[2])})
        w->setEnabled(custom);
    DrawSample();
}

void frmFonts::AmountChanged(QLineEdit* box) {
    const QString normal = NormaliseColorAmountText(box->text());
    if (box->text() != normal) {
        box->setText(normal); // comes back here once more
        return;
    }
    const bool custom = cboColor->currentIndex() == cboColor->count() - 1;
    // Only typing in enabled boxes while Custom is chosen changes the colour; fills done by
    // ColorChosen are ignored here.
    if (m_filling || !custom || !box->isEnabled()) return;
    const quint32 color =
        ColorFromRgb(txtRGB[0]->text().toInt(), txtRGB[1]->text().toInt(), txtRGB[2]->text().toInt());
    // The new colour goes into the Custom entry's data, so SelectedColor and accept see it without
    // another selection.
    cboColor->setItemData(cboColor->count() - 1, color);
    DrawSample();
}

void frmFonts::DrawSample() {
    if (m_filling) return;
    QListWidgetItem* item = lstFonts->currentItem();
    if (!item) {
        picSample->Clear();
        lblFont->setText("Selected Font");
        return;
    }
    QFont font(item->text());
    font.setPointSize(txtSize->text().toInt());
    font.setBold(chkBold->isChecked());
    font.setItalic(chkItalic->isChecked());
    font.setUnderline(chkUnderline->isChecked());
    picSample->Show(font, ToQColor(SelectedColor()), SampleText(m_fontSet));
    // E.g. a face named Arial at 12 shows "Arial 12pt" followed by the suffix FontTypeSuffix gives
    // for its type.
    lblFont->setText(item->text() + " " + txtSize->text() + "pt" +
                     FontTypeSuffix(FontType(item->data(kTypeRole).toInt())));
}

void frmFonts::ResetToDefault() {
    const FontSpec defaults = DefaultFont(m_fontSet);
    // With m_filling set, the size and style signals fired below do not draw. Clearing the row
    // makes the later selection a real change.
    m_filling = true;
    lstFonts->setCurrentRow(-1);
    txtSize->setText(QString::number(int(defaults.size)));
    chkBold->setChecked(defaults.bold);
    chkItalic->setChecked(defaults.italic);
    chkUnderline->setChecked(defaults.underline);
    m_filling = false;
    // The colour chosen is the first combo entry whose value is 0; changing the index runs
    // ColorChosen, which refreshes the RGB boxes.
    for (int i = 0; i < cboColor->count(); ++i)
        if (cboColor->itemData(i).toUInt() == 0) {
            cboColor->setCurrentIndex(i);
            break;
        }
    // The face is looked up as "Arial", with the same fallbacks as at opening; the lookup ends in
    // DrawSample, so the sample shows the reset values.
    SelectFontStartingWith("Arial");
}

void frmFonts::accept() {
    // The stored face is kept when no row is selected; every other field is overwritten.
    if (QListWidgetItem* item = lstFonts->currentItem()) m_font.name = item->text();
    m_font.size = txtSize->text().toInt();
    m_font.bold = chkBold->isChecked();
    m_font.italic = chkItalic->isChecked();
    m_font.underline = chkUnderline->isChecked();
    m_font.color = SelectedColor();
    QDialog::accept();
}

bool frmFonts::eventFilter(QObject* watched, QEvent* event) {
    for (QLineEdit* box : txtRGB) {
        if (watched != box || event->type() != QEvent::KeyPress) continue;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // + and - step the amount by one and swallow the key. The new text then passes through
        // AmountChanged's normaliser, e.g. "255" becomes "256" before normalising.
        if (text == "+" || text == "-") {
            const int value = box->text().toInt() + (text == "+" ? 1 : -1);
            box->setText(QString::number(value));
            return true;
        }
        // Digits and Backspace only; keys without text (Tab, arrows) pass.
        const bool digit = text.size() == 1 && text[0] >= '0' && text[0] <= '9';
        // Other keys that produce text are swallowed, so letters never reach the box.
        if (!text.isEmpty() && !digit && key->key() != Qt::Key_Backspace) return true;
    }
    // Events on other watched objects, and keys that are let through, go on to the base filter.
    return QDialog::eventFilter(watched, event);
}
