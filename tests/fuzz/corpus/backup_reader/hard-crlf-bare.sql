-- EmptyTrigger backup: the triggers that emptytrigger-cli run dropped, each written here before
-- its drop was sent.
-- Database: /var/lib/tavlin/POSDATA.FDB
-- Started: 2026-12-15T11:20:36Z
-- Put them back with
--     emptytrigger-cli restore <this file>
-- or run this file with isql in the character set below, so that the texts arrive unchanged:
--     isql-fb -ch WIN1252 -user <user> -i <this file> <database>
-- emptytrigger: backup 2
-- emptytrigger: character set WIN1252
SET AUTODDL OFF;
-- emptytrigger: begin 1 REC_MASTER REC_MASTERTRIGGER2 242
SET TERM ^1^ ;
CREATE TRIGGER REC_MASTERTRIGGER2 FOR REC_MASTER ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  /* ^ !! ^^ # ~ @@ */
END^1^
COMMENT ON TRIGGER REC_MASTERTRIGGER2 IS 'line one
line ''two'''^1^
COMMIT^1^
SET TERM ; ^1^
-- emptytrigger: end 1 2713a613
-- emptytrigger: begin 3 INSTORAGE_SUB INSTORAGE_SUBWTSTORY2 309
SET TERM !! ;
CREATE TRIGGER INSTORAGE_SUBWTSTORY2 FOR INSTORAGE_SUB ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  /*
-- emptytrigger: end 3 00000000
-- emptytrigger: begin 4 PRODUCT PRODWAITTRIGGER1 12
SET TERM ^ ;
  */
END!!
COMMENT ON TRIGGER INSTORAGE_SUBWTSTORY2 IS '^1^'!!
COMMIT!!
SET TERM ; !!
-- emptytrigger: end 3 a358b4fa
-- emptytrigger: unrecoverable 4 PRODUCT PRODWAITTRIGGER1 6943e85d

-- emptytrigger: begin 5 PRODUCT PRODWAITTRIGGER2 200
SET TERM ^ ;
CREATE TRIGGER PRODWAITTRIGGER2 FOR PRODUCT ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.ID = 1;
END^
COMMENT ON TRIGGER PRODWAITTRIGGER2 IS 'two
lines'^
COMMIT^
SET TERM ; ^
-- emptytrigger: end 5 255c9c8d
