#pragma once

// The favourites table: eight favourites a row in code order, cells past the last one shaded.
// Adding and removing go through the model, which tells its view about a new or vanished
// row before the store changes, as item models must.

#include "app/Favs.h"
#include "widgets/CharsModel.h"

class FavsModel : public VirtualCharsModel
{
public:
    FavsModel(QWidget* owner, dumb::Sp<HighlightHost> host, const uc::GlyphStyleSets& glyphSets,
              config::Favs& favs = config::favs);

    int rowCount(const QModelIndex& = {}) const override;
    MaybeChar charAt(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // 8 × row + column; −1 for an invalid index or a cell past the last favourite
    int toOrder(int row, int column) const;
    int toOrder(const QModelIndex& index) const;
    QModelIndex indexOfOrder(int64_t order) const;

    // The store's add and erase, with the row announced to the view; −1 = nothing changed
    int64_t add(char32_t code);
    int64_t erase(char32_t code);
    // After the store was filled outside the model
    void reset();
    // Every cell and row header repaints
    void redraw();

    const config::Favs& favs() const { return fFavs; }

private:
    config::Favs& fFavs;
    static int rowsOf(size_t n) { return static_cast<int>((n + N_COLUMNS - 1) / N_COLUMNS); }
};
