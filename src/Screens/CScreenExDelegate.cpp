/*
 * Gives the delegate empty default handlers, so a delegate overrides only the reports it needs.
 */
#include "src/Screens/CScreenExDelegate.h"

void CScreenExDelegate::ScreenDidFinish(CScreenEx* /*screen*/) {}

void CScreenExDelegate::RemoveScreen(CScreenEx* /*screen*/) {}
