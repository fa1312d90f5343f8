#pragma once

#include "simulator/most/functionblock.h"

#include <QStringList>

#include <optional>

namespace sim {

/// The navigation unit, fully operable, with one location input and a map of towns.
///
/// It takes descriptions that are made of texts. The result list holds the towns that begin with
/// the description's Town, or all of them, and is followed by one row with the id 0xFFFF. A new
/// description sets an open result window back to the top.
class NavigationBlock : public FunctionBlock
{
public:
    enum SelectionCriterion : quint16 { Country = 1, Town = 2 };

    explicit NavigationBlock(MostBus &bus);

    void setTowns(const QStringList &towns);

    /// The Town of the description that was set last.
    QString enteredTown() const { return m_enteredTown; }

private:
    struct Window
    {
        int position;
        int rows;
    };

    void handleCall(Call &call) override;
    void createInput(Call &call);
    void handleInputCall(Call &call);
    void createWindow(Call &call);
    void handleWindowCall(Call &call);

    bool takeDescription(MostDataStream &arguments);
    void updateSummary();
    void rewindWindow();
    void sendWindow();

    QStringList m_towns;
    std::optional<quint16> m_inputHandle;
    bool m_inputActive = false;
    QByteArray m_description; ///< As it travels.
    QString m_enteredTown;
    std::optional<Window> m_window;
};

} // namespace sim
