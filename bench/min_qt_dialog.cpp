// A minimal Qt program that shows one dialog and closes it at once: the floor
// of the whole-process benchmark. It starts Qt on the same platform plug-in,
// builds a small dialog (a label and two buttons), shows it, ends it from its
// event loop's first turn and prints its result, as a front end would.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Settings of the product"), &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    const int result = dialog.exec();
    std::printf("result %d\n", result);
    return 0;
}
