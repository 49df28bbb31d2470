CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value);
INSERT INTO prefs VALUES('DailyRewardClaimed', 'string', datetime('now', 'localtime'));
-- A look whose pictures are gone, one that is not a record, one of an outfit type the game lacks.
INSERT INTO prefs VALUES('SavedLook1', 'string', '{"name": "Gone", "outfit": {"type": 0}, "hair": "", "layers": ["skin"]}');
INSERT INTO prefs VALUES('SavedLook2', 'string', 'name=Party;dress=3');
INSERT INTO prefs VALUES('SavedLook3', 'string', '{"name": "Odd", "outfit": {"type": 9}}');
