-- EmptyTrigger backup: the triggers that emptytrigger-cli run dropped, each written here before
-- its drop was sent.
-- Database: /var/lib/tavlin/POSDATA.FDB
-- Started: 2026-12-15T11:20:36Z
-- Put them back with
--     emptytrigger-cli restore <this file>
-- or run this file with isql in the character set below, so that the texts arrive unchanged:
--     isql-fb -ch UTF8 -user <user> -i <this file> <database>
-- emptytrigger: backup 2
-- emptytrigger: character set UTF8
SET AUTODDL OFF;
-- emptytrigger: begin 1 REC_MASTER REC_MASTERTRIGGER2 128
SET TERM ^ ;
CREATE TRIGGER REC_MASTERTRIGGER2 FOR REC_MASTER ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^
COMMIT^
SET TERM ; ^
-- emptytrigger: end 1 6279b91d
-- emptytrigger: begin 2 INSTORAGE_SUB INSTORAGE_SUBWTSTORY1 213
SET TERM ^ ;
CREATE TRIGGER INSTORAGE_SUBWTSTORY1 FOR INSTORAGE_SUB ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  NEW.QTY = 0;
END^
COMMENT ON TRIGGER INSTORAGE_SUBWTSTORY1 IS 'keeps the stock'^
COMMIT^
SET TERM ; ^
-- emptytrigger: end 2 e4d696a5
-- emptytrigger: begin 3 INSTORAGE_SUB INSTORAGE_SUBWTSTORY2 137
SET TERM ^ ;
CREATE TRIGGER INSTORAGE_SUBWTSTORY2 FOR INSTORAGE_SUB INACTIVE BEFORE UPDATE POSITION 5
AS
BEGIN
END^
COMMIT^
SET TERM ; ^
-- emptytrigger: end 3 59bb9f0c
