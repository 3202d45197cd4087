C=======================================================================
C     HEAT - explicit solver for the two-dimensional heat equation.
C     Reads nothing, writes a short report: the example program of the
C     TRG distribution.
C=======================================================================
      PROGRAM HEAT
      INCLUDE 'grid.inc'
      INTEGER IERR
      REAL RES
      REAL RESID
      LOGICAL CONVGD
      EXTERNAL RESID, CONVGD
C
      CALL SETUP(IERR)
      IF (IERR .NE. 0) THEN
         WRITE (6, 900) IERR
         STOP 1
      ENDIF
      CALL INIT
   10 CONTINUE
         CALL STEP
         RES = RESID()
         CALL COPYIN
         NSTEP = NSTEP + 1
      IF (.NOT. CONVGD(RES) .AND. NSTEP .LT. MAXSTP) GOTO 10
      CALL REPORT(NSTEP, RES)
      CALL SUMMRY
      STOP
  900 FORMAT (' setup failed, code ', I4)
      END
C
C-----------------------------------------------------------------------
C     SETUP - set the physical and numerical parameters.
C-----------------------------------------------------------------------
      SUBROUTINE SETUP(IERR)
      INCLUDE 'grid.inc'
      INTEGER IERR
      ALPHA = 0.1
      DT    = 0.2
      TOL   = 1.0E-4
      MAXSTP = 5000
      NSTEP = 0
      IERR  = 0
      IF (ALPHA * DT .GT. 0.25) IERR = 1
      RETURN
      END
C
C-----------------------------------------------------------------------
C     INIT - boundary and initial values; RESET clears the interior only.
C-----------------------------------------------------------------------
      SUBROUTINE INIT
      INCLUDE 'grid.inc'
      INTEGER I, J
      DO 20 J = 1, NY
         DO 10 I = 1, NX
            T(I, J) = 0.0
   10    CONTINUE
   20 CONTINUE
      DO 30 I = 1, NX
         T(I, 1)  = 100.0
         T(I, NY) = 0.0
   30 CONTINUE
      ENTRY RESET
      DO 50 J = 2, NY - 1
         DO 40 I = 2, NX - 1
            T(I, J) = 0.0
            TNEW(I, J) = 0.0
   40    CONTINUE
   50 CONTINUE
      RETURN
      END
