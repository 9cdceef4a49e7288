#pragma once
// What every page of the options dialog shares: its controls carry string ids
// that the caption loader resolves, a refusing saver brings its page to the
// front, says why and puts the focus into the offending box, and text boxes
// show the window colour when enabled and the button face when disabled.
#include <QWidget>

#include <functional>

class QLineEdit;
class QLayout;
class QPushButton;

class OptionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit OptionsPage(const char* name, QWidget* parent = nullptr);

    // Brings this page to the front (the dialog's ShowPage for its number).
    std::function<void()> ShowSelf;

    // A control of kind T with its design text (a string id) and name.
    template <typename T>
    T* make(const char* name, const char* id = nullptr)
    {
        auto* control = new T(this);
        setUp(control, name, id);
        return control;
    }

    // Enables or disables a text box with the colour that goes with it.
    static void SetBoxEnabled(QLineEdit* box, bool enabled);

    // Runs work with button disabled and the hourglass over the dialog; both
    // come back afterwards whatever work reports. Returns what work returned.
    bool RunBusy(QPushButton* button, const std::function<bool()>& work);

protected:
    // The refusal of an input: page to the front, message stringId with the
    // exclamation icon and the title "Tesvaran", then the whole text of box
    // selected with the focus in it (or focus to fallback when box is disabled).
    void Refuse(int stringId, QLineEdit* box, QWidget* fallback = nullptr);

private:
    static void setUp(QWidget* control, const char* name, const char* id);
};
