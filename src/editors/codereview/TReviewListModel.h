#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

class TCodeReviewContent;
struct TReviewData;

// The review list: one row per review in content order, the columns "Review"
// (its line range) and "Status".
class TReviewListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ReviewColumn = 0, StatusColumn, ColumnCount };

    explicit TReviewListModel(TCodeReviewContent *content, QObject *parent = nullptr);

    // The image of the first column.
    void setReviewIcon(const QIcon &icon) { m_icon = icon; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Every change of the content's reviews goes through these.
    void reload();
    // Runs change (which may replace every review) inside a model reset.
    void resetWith(const std::function<void()> &change);
    int appendReview(const TReviewData &review);
    void removeReview(int row);
    void reviewChanged(int row);

private:
    TCodeReviewContent *m_content;
    QIcon m_icon;
};
