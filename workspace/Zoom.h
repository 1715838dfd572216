#pragma once

#include "platform/ui/DialogForm.h"

class QPushButton;
class TDataSource;
class TQVDBImage;

// The photo at full size, in a window of its own that grows with it.
class TZoomForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TZoomForm(QWidget* Owner);
    ~TZoomForm() override;

    TQVDBImage* DBImage = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void FormCreate() override;
    void FormDestroy();

private:
    bool FDestroyed = false;
};

// Shows the picture of the blob field FieldName of the data source's
// current row at full size in a new modal zoom window, freed when it closes.
void ZoomPhoto(TDataSource* DataSource, const QString& FieldName);
