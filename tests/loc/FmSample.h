/*
 * A designer-style test form derived from QWidget and loc::Form<FmSample>. Its constructor builds
 * named children with bracketed or braced placeholder texts: a group box, labels, a button with a
 * tooltip, an action and a tab widget.
 */
#pragma once

#include "loc/LocManager.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

// A designer-like form: placeholder texts in brackets and braces
class FmSample : public QWidget, public loc::Form<FmSample>
{
    Q_OBJECT
public:
    // The children are public so tests can read their texts. Each child is owned through its Qt
    // parent.
    QPushButton* btGo;
    QGroupBox* grpFont;
    QLabel* lbInner;
    QLabel* lbKeep;
    QAction* acRun;
    QTabWidget* tabs;

    FmSample()
    {
        setObjectName("FmSample");
        setWindowTitle("[title]");
        grpFont = new QGroupBox("{font}", this);
        grpFont->setObjectName("grpFont");
        // This container gets no object name, so lbInner sits under a nameless parent.
        auto* unnamed = new QWidget(this);
        lbInner = new QLabel("[lbInner]", unnamed);
        lbInner->setObjectName("lbInner");
        lbKeep = new QLabel("[lbKeep]", this);
        lbKeep->setObjectName("lbKeep");
        btGo = new QPushButton("[btGo]", this);
        btGo->setObjectName("btGo");
        btGo->setToolTip("{tip}");
        acRun = new QAction("[acRun]", this);
        acRun->setObjectName("acRun");
        acRun->setToolTip("{acTip}");
        tabs = new QTabWidget(this);
        tabs->setObjectName("tabs");
        // tabOne is made without a parent; addTab reparents it under the tab widget. The second
        // tab has no object name at all.
        auto* tabOne = new QWidget;
        tabOne->setObjectName("tabOne");
        tabs->addTab(tabOne, "{one}");
        tabs->addTab(new QWidget, "{two}");
    }
};
